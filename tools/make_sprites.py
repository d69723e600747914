#!/usr/bin/env python3
"""Draws the first sprites procedurally and writes them as PNG into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_sprites.py
  Floor.png   64 x 64   a stone floor tile (repeats seamlessly)
  Title.png   256 x 64  the game's name in block letters over a dark band
  Knight.png  128 x 64  a knight placeholder sheet: 4 columns x 2 rows of 32 x 32
                        frames, row 0 standing (breathing), row 1 walking
"""
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples; row 0 is the top."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        out = struct.pack(">I", len(data)) + kind + data
        return out + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def blank(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def clamp(v):
    """A channel value cut to 0..255 (truncated)."""
    return max(0, min(255, int(v)))


def floor_tile():
    rng = random.Random(7)
    w = h = 64
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            # Two courses of bricks, mortar lines between them.
            course = y // 16
            bx = (x + (8 if course % 2 else 0)) % 32
            mortar = y % 16 == 0 or bx == 0
            n = rng.randint(-10, 10)
            if mortar:
                c = (40 + n // 2, 36 + n // 2, 44 + n // 2)
            else:
                shade = 92 + n - (y % 16) // 2
                c = (shade, shade - 6, shade + 4)
            img[y][x] = (max(0, c[0]), max(0, c[1]), max(0, c[2]), 255)
    # A lighter top edge so the floor reads as a walkable surface.
    for x in range(w):
        img[0][x] = (150, 146, 160, 255)
        img[1][x] = (124, 120, 134, 255)
    return w, h, img


FONT = {  # 5 x 7 block letters
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
}


def title():
    w, h = 256, 64
    img = blank(w, h)
    for y in range(8, 56):
        for x in range(w):
            fade = min(x, w - 1 - x, 24) / 24.0
            img[y][x] = (18, 10, 24, int(200 * fade))
    word = "MARROWIN"
    cell = 4  # pixels per font dot
    text_w = len(word) * 6 * cell - cell
    ox, oy = (w - text_w) // 2, (h - 7 * cell) // 2
    for i, letter in enumerate(word):
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit != "1":
                    continue
                for dy in range(cell):
                    for dx in range(cell):
                        x = ox + (i * 6 + col) * cell + dx
                        y = oy + row * cell + dy
                        t = (row * cell + dy) / (7.0 * cell)
                        img[y][x] = (int(235 - 60 * t), int(200 - 110 * t), int(120 - 80 * t), 255)
    return w, h, img


def knight():
    fw, fh, cols, rows = 32, 32, 4, 2
    img = blank(fw * cols, fh * rows)
    steel, dark, plume, visor = (170, 176, 190, 255), (70, 74, 88, 255), (190, 40, 48, 255), (20, 20, 28, 255)

    def rect(ox, oy, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(fh, y1)):
            for x in range(max(0, x0), min(fw, x1)):
                img[oy + y][ox + x] = c

    for row in range(rows):
        for col in range(cols):
            ox, oy = col * fw, row * fh
            bob = (col % 2) if row == 0 else 0
            stride = [0, 3, 0, -3][col] if row == 1 else 0
            top = 4 + bob
            rect(ox, oy, 13, top - 3, 16, top + 1, plume)        # plume
            rect(ox, oy, 11, top, 21, top + 8, steel)            # helm
            rect(ox, oy, 14, top + 3, 21, top + 5, visor)        # visor slit, facing right
            rect(ox, oy, 10, top + 8, 22, top + 18, steel)       # body
            rect(ox, oy, 10, top + 16, 22, top + 18, dark)       # belt
            rect(ox, oy, 21, top + 9, 24, top + 15, dark)        # arm
            rect(ox, oy, 23, top + 2, 25, top + 14, (220, 220, 230, 255))  # sword
            rect(ox, oy, 12 + stride, top + 18, 15 + stride, 30, dark)    # legs
            rect(ox, oy, 17 - stride, top + 18, 20 - stride, 30, dark)
    return fw * cols, fh * rows, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make in (("Floor.png", floor_tile), ("Title.png", title), ("Knight.png", knight)):
        w, h, img = make()
        write_png(os.path.join(ROOT, name), w, h, img)
        print("wrote", os.path.join("Sprites", name), w, "x", h)


if __name__ == "__main__":
    main()
