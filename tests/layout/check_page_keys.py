#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Checks that the page and the web host agree on the codes of the keys.

page.js hands each key to web_host.cpp as a number: a character as its own
code, when it is one the game takes, and the other keys by codes of their
own. The two are written in two languages; this holds them to the same
numbers, and fails when it cannot find them (so a rewrite of either side
has to keep this check in step).

    check_page_keys.py SRC_DIR      prints the codes, exits 1 when they differ
"""

import pathlib
import re
import sys

# The page's name of a key (KeyboardEvent.key) -> the host's name for it.
KEYS = {
    "Enter": "kPageReturn",
    "Backspace": "kPageBackspace",
    "ArrowUp": "kPageUp",
    "ArrowDown": "kPageDown",
    "ArrowLeft": "kPageLeft",
    "ArrowRight": "kPageRight",
}
NUMBER = r"(0x[0-9A-Fa-f]+|\d+)"
# "c >= 0x20 && c <= 0x7e": the range of the characters a key may give.
RANGE = re.compile(r"(\w+) >= " + NUMBER + r" && \1 <= " + NUMBER)


def number(text):
    return int(text, 0)


def page_codes(js):
    """The page's codes by the host's names, and its character range."""
    consts = {n: number(v) for n, v in re.findall(r"const (\w+) = " + NUMBER + ";", js)}
    block = re.search(r"const kSpecialKeys = \{(.*?)\};", js, re.S)
    if not block:
        raise LookupError("page.js: no kSpecialKeys table")
    codes = {}
    for key, value in re.findall(r"(\w+): (\w+),", block.group(1)):
        if key not in KEYS:
            raise LookupError("page.js: kSpecialKeys has %s, which this check does not know" % key)
        codes[KEYS[key]] = consts[value] if value in consts else number(value)
    # codeOfKey: the code of a key value, the keyboard's and the pad's.
    code_of_key = re.search(r"function codeOfKey\(key\) \{(.*?)\n\}", js, re.S)
    ranges = RANGE.findall(code_of_key.group(1)) if code_of_key else []
    if len(ranges) != 1:
        raise LookupError("page.js: codeOfKey has no one range of characters")
    return codes, (number(ranges[0][1]), number(ranges[0][2]))


def host_codes(cpp, host_h):
    """The web host's codes and the game's range of key characters."""
    codes = {n: number(v) for n, v in re.findall(r"constexpr int (kPage\w+) = " + NUMBER + ";", cpp)}
    rule = re.search(r"bool is_key_char\(int c\) \{[^}]*\}", host_h)
    ranges = RANGE.findall(rule.group(0)) if rule else []
    if len(ranges) != 1:
        raise LookupError("screen/host.h: no is_key_char range")
    return codes, (number(ranges[0][1]), number(ranges[0][2]))


def main():
    src = pathlib.Path(sys.argv[1])
    try:
        page, page_range = page_codes((src / "platform/web/page/keys.js").read_text(encoding="utf-8"))
        host, host_range = host_codes(
            (src / "platform/web/web_host.cpp").read_text(encoding="utf-8"),
            (src / "screen/host.h").read_text(encoding="utf-8"))
    except LookupError as e:
        print("check_page_keys: %s" % e, file=sys.stderr)
        return 1
    wrong = []
    for key in sorted(set(page) | set(host)):
        p, h = page.get(key), host.get(key)
        print("%-16s page %-6s host %s" % (key, p, h))
        if p != h:
            wrong.append("%s: page.js gives %s, web_host.cpp takes %s" % (key, p, h))
    print("characters       page %#x..%#x host %#x..%#x" % (page_range + host_range))
    if page_range != host_range:
        wrong.append("characters: page.js passes %#x..%#x, the game takes %#x..%#x"
                     % (page_range + host_range))
    for line in wrong:
        print("differ: " + line, file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
