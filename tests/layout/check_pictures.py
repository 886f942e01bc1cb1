#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The tables of src/shell/pictures.cpp are those tools/pictures.py lays out.

The script designs and checks the two pictures and prints their tables; the
game's copy is clang-formatted, so the two are compared table by table: the
same names, shapes and numbers in order. Fails, naming the table, when the
script was changed and its output not pasted, or the game's copy edited by
hand; and when the script finds a problem with its own pictures.

    check_pictures.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

TABLE = re.compile(r"std::array<std::array<std::int16_t, (\d+)>, (\d+)> (\w+)\{\{(.*?)\}\};", re.S)


def tables(text):
    return {m.group(3): (int(m.group(1)), int(m.group(2)), [int(v) for v in re.findall(r"-?\d+", m.group(4))])
            for m in TABLE.finditer(text)}


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([sys.executable, os.path.join(src, "tools", "pictures.py"), out],
                             capture_output=True, text=True)
    problems = [line for line in run.stderr.splitlines() if line.strip()]
    if run.returncode != 0 and not problems:
        problems.append("tools/pictures.py ended with %d" % run.returncode)
    designed = tables(run.stdout)
    with open(os.path.join(src, "src", "shell", "pictures.cpp"), encoding="utf-8") as f:
        built = tables(f.read())
    if not designed:
        problems.append("tools/pictures.py printed no table")
    for name in sorted(set(designed) | set(built)):
        if name not in built:
            problems.append("%s: printed by tools/pictures.py, not in src/shell/pictures.cpp" % name)
        elif name not in designed:
            problems.append("%s: in src/shell/pictures.cpp, not printed by tools/pictures.py" % name)
        elif designed[name] != built[name]:
            (w1, n1, v1), (w2, n2, v2) = designed[name], built[name]
            if (w1, n1) != (w2, n2):
                problems.append("%s: %d rows of %d printed, %d rows of %d in the game" % (name, n1, w1, n2, w2))
            else:
                i = next(i for i, (a, b) in enumerate(zip(v1, v2)) if a != b)
                problems.append("%s: row %d differs: %s printed, %s in the game"
                                % (name, i // w1, v1[i // w1 * w1:i // w1 * w1 + w1], v2[i // w1 * w1:i // w1 * w1 + w1]))
    for p in problems:
        print("check_pictures:", p, file=sys.stderr)
    if not problems:
        print("check_pictures: %d tables, as tools/pictures.py lays them out" % len(built))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
