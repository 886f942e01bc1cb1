#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Fails when a screen of the golden battles shows a character beyond ASCII
and the half-width katakana that the page's font has no glyph for: the
page would draw it blank. The screens are escort-headless's (.txt, UTF-8),
which draws with the whole font.

usage: check_font_covers.py CHARACTERS SCREEN-DIR
CHARACTERS: the page's characters, one a line (make_catalogue writes them)."""

import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        kept = set(f.read().split("\n")) - {""}
    missing = {}
    screens = 0
    for folder, _, names in os.walk(sys.argv[2]):
        for name in sorted(names):
            if not name.endswith(".txt"):
                continue
            screens += 1
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for ch in f.read():
                    if ord(ch) >= 0x80 and not 0xFF61 <= ord(ch) <= 0xFF9F and ch not in kept:
                        missing.setdefault(ch, path)
    if not screens:
        sys.exit("no screens in " + sys.argv[2])
    for ch, path in sorted(missing.items()):
        print("U+%04X %s first in %s" % (ord(ch), ch, path))
    if missing:
        print("%d characters of the screens have no glyph in the page's font" % len(missing))
        return 1
    print("%d screens, every character in the page's font" % screens)
    return 0


if __name__ == "__main__":
    sys.exit(main())
