#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Checks that each icon is a ship on a transparent ground: an RGBA PNG
whose top corners (the night sky) are transparent and whose bottom row (the
sea) is opaque. Prints what is wrong and ends with status 1.

usage: icon_ground.py ICON.png...
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import png  # noqa: E402


def main(paths):
    wrong = []
    for path in paths:
        picture = png.read(path)
        rows = picture.rows
        if picture.colour != png.RGBA or rows is None:
            wrong.append("%s: colour type %d, not 8-bit RGBA" % (path, picture.colour))
            continue
        size = len(rows)
        alpha = lambda x, y: rows[y][x * 4 + 3]
        if alpha(0, 0) or alpha(size - 1, 0):
            wrong.append("%s: the sky at its top corners is not transparent" % path)
        if any(alpha(x, size - 1) != 255 for x in range(size)):
            wrong.append("%s: the sea along its bottom is not opaque" % path)
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
