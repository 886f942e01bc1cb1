#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Checks that each icon is a ship on a transparent ground: an RGBA PNG
whose top corners (the night sky) are transparent and whose bottom row (the
sea) is opaque. Prints what is wrong and ends with status 1.

usage: icon_ground.py ICON.png...
"""
import struct
import sys
import zlib


def rgba_rows(path):
    """The PNG's colour type and, for 8-bit RGBA, its rows of pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        return colour, None
    raw = zlib.decompress(idat)
    stride, rows, previous = width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return colour, rows


def main(paths):
    wrong = []
    for path in paths:
        colour, rows = rgba_rows(path)
        if rows is None:
            wrong.append("%s: colour type %d, not 8-bit RGBA" % (path, colour))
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
