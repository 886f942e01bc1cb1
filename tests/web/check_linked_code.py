#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Fails when the page's game code links any of the C++ library's streams
or locales: they cost the page a third of its size for nothing it needs
(its files are read and written with the C library's calls).

usage: check_linked_code.py WASM
WASM: the page's code linked with its function names (--profiling-funcs)."""

import re
import sys

# What a stream or a locale brings with it, in the names the link gives.
FORBIDDEN = re.compile(
    r"std::__2::(basic_(i|o|io|if|of|f|string)?stream\b|basic_(ios|filebuf|streambuf|stringbuf)\b|"
    r"locale\b|ios_base\b|(num|money|time)_(get|put)\b|ctype<|codecvt<|numpunct<|moneypunct<|"
    r"collate<|messages<|__num_(get|put)\b)")


def leb128(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def function_names(data):
    if data[:4] != b"\0asm":
        raise ValueError("not a wasm module")
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb128(data, at + 1)
        end = at + size
        if kind == 0:
            length, name_at = leb128(data, at)
            if data[name_at:name_at + length] == b"name":
                sub = name_at + length
                while sub < end:
                    sub_kind = data[sub]
                    sub_size, sub = leb128(data, sub + 1)
                    if sub_kind == 1:
                        count, p = leb128(data, sub)
                        for _ in range(count):
                            _, p = leb128(data, p)
                            length, p = leb128(data, p)
                            yield data[p:p + length].decode("utf-8", "replace")
                            p += length
                        return
                    sub += sub_size
        at = end
    raise ValueError("the module has no function names: link it with --profiling-funcs")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        names = list(function_names(f.read()))
    found = sorted({name for name in names if FORBIDDEN.search(name)})
    if found:
        print("%s links %d functions of the C++ library's streams or locales, among them:" %
              (sys.argv[1], len(found)))
        for name in found[:20]:
            print("  " + name)
        return 1
    print("%d functions, none of streams or locales" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
