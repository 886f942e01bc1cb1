# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""PNGs as the tests read them: the game's pictures (8-bit RGB) and its
icons (8-bit RGBA), without interlace, in plain Python."""

import struct
import zlib
from collections import namedtuple

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Colour types, and the bytes of one pixel of each that is read.
RGB, RGBA = 2, 6
_PIXEL_BYTES = {RGB: 3, RGBA: 4}

# rows: one bytes object of width * pixel bytes per line, top first; None
# where the PNG is of a depth, colour type or interlace not read here.
Picture = namedtuple("Picture", "width height colour rows")


def _unfilter(raw, width, height, pixel):
    stride, rows, previous = width * pixel, [], bytes(width * pixel)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - pixel] if i >= pixel else 0
            up = previous[i]
            corner = previous[i - pixel] if i >= pixel else 0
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
        rows.append(bytes(line))
        previous = line
    return rows


def decode(data):
    """The Picture in a PNG's bytes; ValueError for bytes that are no PNG."""
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        raise ValueError("a PNG without its header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in _PIXEL_BYTES:
        return Picture(width, height, colour, None)
    return Picture(width, height, colour, _unfilter(zlib.decompress(idat), width, height, _PIXEL_BYTES[colour]))


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())
