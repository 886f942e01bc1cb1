#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Checks that the include arrows between the folders of src/ point one way.

Each folder has a level; a file may include its own folder and folders of a
lower level only, so the arrows draw as one column: hosts, the conductor,
the parts of the game, what they stand on, the screen model. Under
src/platform/ each host has a folder over the code they share (common/), and
no host includes another. Only the window's host talks to SDL, only the
page's to Emscripten. The core knows the machine through Host, but for one
file: the results file makes its own system calls (open, lock, sync), and
no other file of the core touches the file system.

    check_layers.py SRC_DIR          prints the arrows, exits 1 on a wrong one
"""

import collections
import pathlib
import re
import sys

# Folder -> the folders it may include besides itself.
ALLOWED = {
    "screen": set(),
    "game": {"screen"},
    "display": {"game", "screen"},
    "player": {"display", "game", "screen"},
    "uboat": {"display", "game", "screen"},
    "records": {"game", "screen"},
    "shell": {"player", "uboat", "records", "display", "game", "screen"},
}
CORE = {"shell", "player", "uboat", "records", "display", "game", "screen"}
ALLOWED["platform/common"] = CORE
for host in ("sdl", "headless", "web"):
    ALLOWED["platform/" + host] = CORE | {"platform/common"}
# Machine libraries and the one folder that may include each.
HOST_ONLY = [
    (re.compile(r"^(SDL2?/|SDL[._])"), "platform/sdl"),
    (re.compile(r"^emscripten"), "platform/web"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
# The one file of the core that touches the file system, and what touching
# it looks like: the system's file headers, the system calls by their global
# names, C's and C++'s own file interfaces.
FILE_SYSTEM_HOME = "records/results_file.cpp"
FILE_SYSTEM_HEADERS = re.compile(r"^(fcntl\.h|unistd\.h|sys/|dirent\.h|stdio\.h$|filesystem$|fstream$)")
FILE_SYSTEM_CALLS = re.compile(
    r"(?<![\w:])::(open|openat|creat|close|read|write|pread|pwrite|lseek|fsync|fdatasync|flock"
    r"|fcntl|fstat|stat|lstat|ftruncate|truncate|unlink|rename|mkdir|rmdir|opendir)\s*\("
    r"|(?<![\w.>])(?:std::)?(fopen|freopen|fclose|fread|fwrite|tmpfile)\s*\("
    r"|\bstd::filesystem\b|\bstd::[io]?fstream\b")


def code_only(text):
    """The text without its comments and string literals."""
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def file_system_uses(path, text):
    """Where a file of the core touches the file system, as messages."""
    uses = ["%s includes %s" % (path, name) for name in INCLUDE.findall(text)
            if FILE_SYSTEM_HEADERS.match(name)]
    code = code_only(text)
    for m in FILE_SYSTEM_CALLS.finditer(code):
        line = code.count("\n", 0, m.start()) + 1
        uses.append("%s:%d calls %s" % (path, line, m.group(0).rstrip("( ")))
    return uses


def main():
    src = pathlib.Path(sys.argv[1])
    arrows = collections.Counter()
    wrong = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(src).parts
        folder = "/".join(parts[:2]) if parts[0] == "platform" else parts[0]
        if folder not in ALLOWED:
            wrong.append("%s: folder %s has no level" % (path, folder))
            continue
        text = path.read_text(encoding="utf-8")
        if folder in CORE and "/".join(parts) != FILE_SYSTEM_HOME:
            for use in file_system_uses(path, text):
                wrong.append("%s: only src/%s touches the file system in the core"
                             % (use, FILE_SYSTEM_HOME))
        for name in INCLUDE.findall(text):
            for library, home in HOST_ONLY:
                if library.match(name) and folder != home:
                    wrong.append("%s includes %s: only src/%s/ may" % (path, name, home))
            pieces = name.split("/")
            target = "/".join(pieces[:2]) if pieces[0] == "platform" else pieces[0]
            if "/" not in name or target not in ALLOWED or target == folder:
                continue
            arrows[(folder, target)] += 1
            if target not in ALLOWED[folder]:
                wrong.append("%s includes %s" % (path, name))
    for (a, b), n in sorted(arrows.items()):
        print("%-17s -> %-17s %3d" % (a, b, n))
    for line in wrong:
        print("wrong arrow: " + line, file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
