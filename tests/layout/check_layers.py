#!/usr/bin/env python3
"""Checks that the include arrows between the folders of src/ point one way.

Each folder has a level; a file may include its own folder and folders of a
lower level only, so the arrows draw as one column: hosts, the conductor,
the parts of the game, what they stand on, the screen model. Under
src/platform/ each host has a folder over the code they share (common/), and
no host includes another. Only the window's host talks to SDL, only the
page's to Emscripten.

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
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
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
