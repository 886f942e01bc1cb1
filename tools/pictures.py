#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Designs the two built-in pictures and checks them.

The title lettering (大西洋の戦い, one character per cell) is laid out as
strokes; dots are placed 6 pixels apart along them. The destroyer is a list of
lines, boxes and fill seeds. The script checks the counts, the fixed first and
last records and that every fill stays inside its outline, renders both
pictures to PNG files with the same drawing rules as the game, and prints the
C++ tables for src/shell/pictures.cpp.

    tools/pictures.py [OUTDIR]
"""

import math
import struct
import sys
import zlib

# ---------------------------------------------------------------- title dots

STEP = 6.0


def sample(points, spacing=STEP):
    """Dots along a polyline, about `spacing` apart, both ends included."""
    segs = list(zip(points, points[1:]))
    length = sum(math.dist(a, b) for a, b in segs)
    n = max(1, round(length / spacing))
    out = []
    for k in range(n + 1):
        d = length * k / n
        for a, b in segs:
            l = math.dist(a, b)
            if d <= l + 1e-9:
                t = d / l if l else 0
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            d -= l
    return out


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points on an ellipse from angle a0 to a1 (degrees, 0 = east, 90 = south)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def character(strokes, ox, oy):
    """Dots of one character; strokes are polylines relative to (ox, oy).
    A dot closer than 4.5 pixels to an earlier one is left out."""
    dots = []
    for s in strokes:
        for x, y in sample(s):
            p = (round(ox + x), round(oy + y))
            if all(math.dist(p, q) >= 4.5 for q in dots):
                dots.append(p)
    return dots


# Character boxes: 120 x 144 pixels (21 x 25 lattice points) in each cell.
UP, DOWN = 38, 215

CHARACTERS = [
    # 大 (upper row, first cell): the crossbar comes first, from x 35.
    (62, 35, UP, [
        [(0, 42), (120, 42)],
        [(60, 12), (60, 36)],
        [(60, 48), (56, 84), (36, 120), (0, 144)],
        [(66, 72), (90, 108), (120, 138)],
    ]),
    # 西
    (123, 185, UP, [
        [(0, 6), (120, 6)],
        [(6, 42), (6, 144)],
        [(12, 42), (114, 42), (114, 144)],
        [(12, 138), (102, 138)],
        [(42, 12), (42, 54), (36, 78), (24, 96)],
        [(78, 12), (78, 96), (84, 102), (102, 102)],
    ]),
    # 洋
    (74, 335, UP, [
        [(6, 12), (18, 24)],
        [(0, 54), (12, 66)],
        [(0, 126), (24, 90)],
        [(54, 6), (60, 18)],
        [(102, 6), (96, 18)],
        [(42, 36), (114, 36)],
        [(48, 72), (108, 72)],
        [(48, 108), (114, 108)],
        [(78, 42), (78, 144)],
    ]),
    # の (lower row, second cell)
    (67, 185, DOWN, [
        [(66, 24), (60, 66), (48, 102), (30, 126), (12, 132), (0, 114), (6, 78), (30, 48)] +
        arc(72, 78, 48, 54, -125, 40, 16)[1:] + [(102, 120)],
    ]),
    # 戦
    (121, 335, DOWN, [
        [(6, 6), (12, 18)], [(24, 0), (30, 12)], [(48, 0), (42, 18)],
        [(6, 30), (6, 84)], [(12, 30), (54, 30), (54, 84)],
        [(12, 57), (48, 57)], [(12, 84), (48, 84)],
        [(0, 108), (60, 108)], [(30, 90), (30, 144)],
        [(66, 48), (120, 42)],
        [(84, 0), (84, 60), (96, 102), (114, 132), (120, 114)],
        [(66, 138), (102, 84)],
        [(99, 3), (114, 21)],
    ]),
    # い: the right stroke last, straight down at x 605 at its end.
    (27, 485, DOWN, [
        [(6, 36), (0, 66), (6, 96), (18, 108), (30, 96)],
        [(105, 63), (114, 72), (120, 84)],
        [(120, 90), (120, 114)],
    ]),
]


def title_dots():
    cells = []
    for count, ox, oy, strokes in CHARACTERS:
        dots = character(strokes, ox, oy)
        cells.append(dots)
        if len(dots) != count:
            print(f"cell at ({ox},{oy}): {len(dots)} dots, want {count}", file=sys.stderr)
    return cells


# ---------------------------------------------------------------- destroyer

LINES = [
    # Hull: sheer, deck, stem, bottom, stern.
    (500, 295, 400, 300), (400, 300, 50, 300), (500, 295, 493, 320),
    (493, 320, 63, 320), (50, 300, 49, 305), (49, 305, 63, 320),
    (59, 316, 494, 316),                     # boot topping
    (496, 295, 496, 281), (53, 300, 53, 283),  # jackstaff, ensign staff
    # A gun on the forecastle.
    (413, 299, 415, 288), (415, 288, 433, 286), (433, 286, 441, 291), (441, 291, 441, 299),
    (441, 289, 476, 287), (441, 292, 476, 290),
    # B gun, raised.
    (377, 291, 379, 281), (379, 281, 396, 280), (396, 280, 403, 285), (403, 285, 403, 291),
    (403, 283, 436, 281),
    # Bridge: lower block, its deck, roof, windows.
    (320, 270, 320, 285), (360, 270, 368, 300), (320, 285, 364, 285),
    (316, 250, 364, 250),
    (324, 256, 356, 256), (324, 258, 356, 258),
    # Foremast with its yards and a strut.
    (307, 285, 307, 180), (293, 200, 321, 200), (297, 215, 317, 215), (307, 205, 296, 285),
    (307, 182, 362, 250),
    # Fore funnel with its cap band and steam pipe.
    (256, 285, 262, 236), (262, 236, 288, 236), (288, 236, 284, 285), (261, 244, 287, 244),
    (283, 236, 283, 229),
    # Searchlight post.
    (250, 280, 250, 274), (246, 274, 254, 274),
    # Deckhouse doors.
    (230, 285, 230, 300), (290, 285, 290, 300),
    # After funnel on the forward upper block.
    (226, 271, 229, 240), (229, 240, 246, 240), (246, 240, 244, 271), (228, 247, 245, 247),
    # Mainmast with its yard and a stay.
    (200, 271, 200, 226), (192, 234, 208, 234), (200, 228, 170, 290),
    # Torpedo tubes.
    (160, 288, 186, 288),
    # X gun on the after deckhouse, split by its mantlet.
    (133, 290, 135, 282), (135, 282, 157, 281), (157, 281, 158, 290), (146, 281, 146, 290),
    (134, 284, 104, 283), (134, 287, 104, 286),
    # Y gun on the quarterdeck.
    (86, 300, 88, 291), (88, 291, 104, 290), (104, 290, 109, 294), (109, 294, 109, 300),
    (87, 294, 62, 293),
    # Rails on the forecastle and the quarterdeck.
    (445, 292, 494, 290), (450, 292, 450, 299), (460, 291, 460, 298), (470, 291, 470, 297),
    (480, 291, 480, 297), (490, 290, 490, 296),
    (112, 295, 128, 295), (116, 295, 116, 300), (124, 295, 124, 300),
    # Aerials from the foremast to the mainmast and on to the ensign staff.
    (307, 190, 200, 228), (200, 230, 53, 284),
    # Depth-charge throwers.
    (76, 300, 76, 295), (76, 295, 80, 293),
    # Portholes.
    (120, 306, 122, 306), (140, 306, 142, 306), (160, 306, 162, 306), (200, 306, 202, 306),
    (220, 306, 222, 306), (340, 306, 342, 306), (360, 306, 362, 306),
    # Hawse pipes.
    (484, 302, 485, 304), (483, 302, 484, 304),
    (0, 0, 0, 0),
]

BOXES = [
    (320, 250, 360, 270),  # bridge
    (298, 170, 316, 180),  # radar on the foremast
    (180, 285, 320, 300),  # deckhouse
    (326, 242, 352, 250),  # compass platform
    (335, 235, 347, 242),  # director
    (372, 291, 404, 300),  # B gun platform
    (222, 271, 245, 285),  # upper blocks
    (185, 271, 212, 285),
    (163, 290, 177, 300),  # torpedo mount
    (57, 294, 70, 300),    # depth-charge rack
    (247, 280, 253, 285),  # searchlight
    (130, 290, 160, 300),  # after deckhouse
    (0, 0, 0, 0),
]

PAINTS = [
    (272, 257), (235, 278), (195, 278),
    (307, 175), (341, 238), (250, 282), (388, 286),
    (150, 286), (143, 288), (0, 0),
]

TILES = [
    (400, 310), (330, 260), (330, 295),
    (200, 292), (260, 292), (305, 292), (339, 246), (274, 240), (388, 296),
    (170, 295), (63, 297), (97, 296), (300, 318), (236, 256), (237, 243),
    (330, 278), (420, 295), (140, 295), (0, 0),
]

FIXED = {
    "lines": (LINES, [(500, 295, 400, 300), (400, 300, 50, 300), (500, 295, 493, 320)],
              [(484, 302, 485, 304), (483, 302, 484, 304), (0, 0, 0, 0)], 82),
    "boxes": (BOXES, [(320, 250, 360, 270), (298, 170, 316, 180), (180, 285, 320, 300)],
              [(247, 280, 253, 285), (130, 290, 160, 300), (0, 0, 0, 0)], 13),
    "paints": (PAINTS, [(272, 257), (235, 278), (195, 278)], [(150, 286), (143, 288), (0, 0)], 10),
    "tiles": (TILES, [(400, 310), (330, 260), (330, 295)], [(420, 295), (140, 295), (0, 0)], 19),
}

# ---------------------------------------------------------------- drawing

W, H = 640, 400
PALETTE = [(0, 0, 0), (0, 0, 255), (255, 0, 0), (255, 0, 255), (0, 255, 0), (0, 255, 255),
           (255, 255, 0), (255, 255, 255), (96, 96, 96)]


class Plane:
    def __init__(self):
        self.p = [0] * (W * H)

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.p[y * W + x] = c

    def get(self, x, y):
        return self.p[y * W + x]

    def line(self, x1, y1, x2, y2, c):
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x2 >= x1 else -1), (1 if y2 >= y1 else -1)
        err = dx + dy
        while True:
            self.set(x1, y1, c)
            if x1 == x2 and y1 == y2:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x1 += sx
            if e2 <= dx:
                err += dx
                y1 += sy

    def box(self, x1, y1, x2, y2, c):
        for a, b, cc, d in ((x1, y1, x2, y1), (x2, y1, x2, y2), (x2, y2, x1, y2), (x1, y2, x1, y1)):
            self.line(a, b, cc, d, c)

    def fill(self, x1, y1, x2, y2, c):
        for y in range(max(0, min(y1, y2)), min(H - 1, max(y1, y2)) + 1):
            for x in range(max(0, min(x1, x2)), min(W - 1, max(x1, x2)) + 1):
                self.p[y * W + x] = c

    def circle(self, cx, cy, r, c):
        x, y, d = r, 0, 1 - r
        while x >= y:
            for a, b in ((x, y), (y, x), (-y, x), (-x, y), (-x, -y), (-y, -x), (y, -x), (x, -y)):
                self.set(cx + a, cy + b, c)
            y += 1
            if d < 0:
                d += 2 * y + 1
            else:
                x -= 1
                d += 2 * (y - x) + 1

    def region(self, x, y, border):
        """The pixels a flood fill from (x, y) reaches, bounded by `border`."""
        if self.get(x, y) == border:
            return []
        seen = {(x, y)}
        todo = [(x, y)]
        while todo:
            px, py = todo.pop()
            for q in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                if 0 <= q[0] < W and 0 <= q[1] < H and q not in seen and self.get(*q) != border:
                    seen.add(q)
                    todo.append(q)
        return list(seen)


def tile_colour(x, y):
    rows = [(0x55, 0x55, 0x55, 0xAA), (0xAA, 0xAA, 0, 0)]
    b, r, g, i = rows[y % 2]
    bit = 7 - x % 8
    return ((b >> bit) & 1) + 2 * ((r >> bit) & 1) + 4 * ((g >> bit) & 1) + 8 * ((i >> bit) & 1)


def draw_destroyer(pl):
    pl.fill(-50, 320, 640, 400, 1)
    for rec in LINES:
        pl.line(*rec, 7)
        if rec[0] == 0:
            break
    for rec in BOXES:
        pl.box(*rec, 7)
        if rec[0] == 0:
            break
    problems = []
    for x, y in PAINTS:
        reg = pl.region(x, y, 7)
        if (x, y) != (0, 0) and not reg:
            problems.append(f"paint seed ({x},{y}) lies on a line")
        if len(reg) > 3000:
            problems.append(f"paint from ({x},{y}) leaks: {len(reg)} pixels")
            continue
        for q in reg:
            pl.set(*q, 7)
        if x == 0:
            break
    for x, y in TILES:
        reg = pl.region(x, y, 7)
        if (x, y) != (0, 0) and not reg:
            problems.append(f"tile seed ({x},{y}) lies on a line")
        if len(reg) > 12000:
            problems.append(f"tile from ({x},{y}) leaks: {len(reg)} pixels")
            continue
        for q in reg:
            pl.set(q[0], q[1], tile_colour(*q))
        if x == 0:
            break
    return problems


def draw_title(pl, cells):
    pl.box(20, 20, 620, 380, 2)
    pl.fill(21, 21, 619, 379, 1)
    for rec in ((320, 20, 320, 380), (170, 20, 170, 380), (470, 20, 470, 380), (20, 200, 620, 200)):
        pl.line(*rec, 7)
    for dots in cells:
        for x, y in dots:
            pl.circle(x, y, 3, 7)


def write_png(path, pl):
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        for x in range(W):
            raw.extend(PALETTE[pl.get(x, y)])
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- checks, output

def check(cells):
    problems = []
    for name, (recs, first, last, n) in FIXED.items():
        if len(recs) != n:
            problems.append(f"{name}: {len(recs)} records, want {n}")
        if recs[:3] != first or recs[-3:] != last:
            problems.append(f"{name}: first or last records differ")
        if any(r[0] == 0 for r in recs[:-1]):
            problems.append(f"{name}: a record before the end starts with 0")
    xs = [c for r in LINES[:-1] + BOXES[:-1] for c in (r[0], r[2])]
    ys = [c for r in LINES[:-1] + BOXES[:-1] for c in (r[1], r[3])]
    if (min(xs), max(xs), min(ys), max(ys)) != (49, 500, 170, 320):
        problems.append(f"destroyer spans x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
    dots = [d for c in cells for d in c]
    if len(dots) != 474:
        problems.append(f"title: {len(dots)} dots, want 474")
    if dots[:3] != [(35, 80), (41, 80), (47, 80)] or dots[-3:] != [(605, 317), (605, 323), (605, 329)]:
        problems.append(f"title: first dots {dots[:3]}, last {dots[-3:]}")
    if not all(35 <= x <= 605 and 38 <= y <= 363 for x, y in dots):
        problems.append("title: a dot outside x 35..605, y 38..363")
    return problems


def cpp_table(name, recs, width, per_line):
    body = []
    for i in range(0, len(recs), per_line):
        body.append("    " + " ".join("{" + ", ".join(str(v) for v in r) + "}," for r in recs[i:i + per_line]))
    return (f"constexpr std::array<std::array<std::int16_t, {width}>, {len(recs)}> {name}{{{{\n"
            + "\n".join(body) + "\n}};\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    cells = title_dots()
    problems = check(cells)
    pl = Plane()
    problems += draw_destroyer(pl)
    write_png(f"{out}/destroyer.png", pl)
    tl = Plane()
    draw_title(tl, cells)
    write_png(f"{out}/title.png", tl)
    for p in problems:
        print("PROBLEM:", p, file=sys.stderr)
    print(cpp_table("destroyer_lines", LINES, 4, 4))
    print(cpp_table("destroyer_boxes", BOXES, 4, 4))
    print(cpp_table("destroyer_paints", PAINTS, 2, 8))
    print(cpp_table("destroyer_tiles", TILES, 2, 8))
    print(cpp_table("title_dots", [d for c in cells for d in c], 2, 8))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
