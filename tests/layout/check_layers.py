#!/usr/bin/env python3
"""Checks that the include arrows between the folders of src/ point one way.

Each folder has a level; a file may include its own folder and folders of a
lower level only, so the arrows draw as one column: hosts, the conductor,
the parts of the game, what they stand on, the screen model. Only the hosts
talk to SDL or Emscripten.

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
    "platform": {"shell", "player", "uboat", "records", "display", "game", "screen"},
}
HOST_ONLY = re.compile(r"^(SDL2?/|SDL[._]|emscripten)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def main():
    src = pathlib.Path(sys.argv[1])
    arrows = collections.Counter()
    wrong = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in ALLOWED:
            wrong.append("%s: folder %s has no level" % (path, folder))
            continue
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if HOST_ONLY.match(name) and folder != "platform":
                wrong.append("%s includes %s: only src/platform/ talks to the machine" % (path, name))
            target = name.split("/")[0]
            if "/" not in name or target not in ALLOWED or target == folder:
                continue
            arrows[(folder, target)] += 1
            if target not in ALLOWED[folder]:
                wrong.append("%s includes %s" % (path, name))
    for (a, b), n in sorted(arrows.items()):
        print("%-8s -> %-8s %3d" % (a, b, n))
    for line in wrong:
        print("wrong arrow: " + line, file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
