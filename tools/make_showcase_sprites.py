#!/usr/bin/env python3
"""Draws the sprites of the menu and first level scenery into Sprites/.

Standard library only (the PNG writer of make_sprites.py). Run from anywhere:
python3 tools/make_showcase_sprites.py
  Spark.png     32 x 32   a soft round spark, white, for particle effects (tinted per particle)
  Torch.png     32 x 64   an iron brazier on a short stand
  Crate.png     32 x 32   a wooden crate with a bound frame
  Sign.png      32 x 32   a wooden signpost
  Rune.png      64 x 64   a translucent ward circle, the mark of a trigger zone
  Backdrop.png  256 x 144 the cavern wall behind the scenery
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import ROOT, blank, clamp, write_png  # noqa: E402


def spark():
    n = 32
    img = blank(n, n)
    c = (n - 1) / 2.0
    for y in range(n):
        for x in range(n):
            d = math.hypot(x - c, y - c) / (n / 2.0)
            if d >= 1.0:
                continue
            # A bright core fading smoothly to the rim.
            a = (1.0 - d) ** 2
            core = max(0.0, 1.0 - d * 3.0)
            img[y][x] = (255, clamp(235 + 20 * core), clamp(200 + 55 * core), clamp(255 * a))
    return n, n, img


def torch():
    w, h = 32, 64
    img = blank(w, h)
    iron, rim, hot = (52, 48, 56, 255), (96, 88, 92, 255), (255, 150, 40, 255)

    def rect(x0, y0, x1, y1, col):
        for y in range(y0, y1):
            for x in range(x0, x1):
                img[y][x] = col

    # Bowl (upper third), stand and foot; coals glowing inside the bowl.
    for y in range(22, 32):
        half = 13 - (y - 22)
        for x in range(16 - half, 16 + half):
            img[y][x] = iron
    rect(3, 20, 29, 23, rim)
    for x in range(5, 27):
        t = abs(x - 16) / 11.0
        img[21][x] = (255, clamp(190 - 90 * t), 40, 255)
        img[20][x] = (255, clamp(220 - 80 * t), 80, clamp(255 - 120 * t))
    rect(14, 32, 18, 58, iron)
    rect(13, 40, 19, 42, rim)
    rect(8, 58, 24, 62, iron)
    rect(8, 58, 24, 59, rim)
    # A low flame tongue the sparks rise from.
    for y in range(8, 20):
        half = (y - 8) * 0.55
        for x in range(w):
            dx = abs(x - 16)
            if dx <= half:
                t = dx / max(half, 1.0)
                img[y][x] = (255, clamp(210 - 120 * t - (20 - y) * 4), clamp(60 - 40 * t), clamp(230 - 120 * t))
    img[20][16] = hot
    return w, h, img


def crate():
    n = 32
    rng = random.Random(11)
    img = blank(n, n)
    for y in range(n):
        for x in range(n):
            plank = (y // 8) % 2
            grain = rng.randint(-8, 8)
            base = 138 if plank else 124
            img[y][x] = (clamp(base + grain), clamp(base * 0.68 + grain), clamp(base * 0.38 + grain // 2), 255)
            if y % 8 == 0:
                img[y][x] = (70, 46, 26, 255)
    frame = (88, 58, 30, 255)
    iron = (58, 58, 66, 255)
    for i in range(n):
        for t in range(3):
            img[t][i] = img[n - 1 - t][i] = img[i][t] = img[i][n - 1 - t] = frame
        # The diagonal brace.
        for t in range(-1, 2):
            j = i + t
            if 3 <= j < n - 3 and 3 <= i < n - 3:
                img[i][j] = frame
    for x, y in ((1, 1), (n - 3, 1), (1, n - 3), (n - 3, n - 3)):
        for dy in range(2):
            for dx in range(2):
                img[y + dy][x + dx] = iron
    return n, n, img


def sign():
    n = 32
    img = blank(n, n)
    wood, dark, light = (122, 84, 48, 255), (74, 50, 30, 255), (160, 118, 72, 255)
    for y in range(14, 32):
        for x in range(14, 18):
            img[y][x] = dark if x == 14 else wood
    for y in range(3, 15):
        for x in range(3, 29):
            edge = y in (3, 14) or x in (3, 28)
            img[y][x] = dark if edge else (light if y == 4 else wood)
    # Carved lines standing for writing.
    for y, (x0, x1) in ((7, (7, 24)), (10, (7, 20))):
        for x in range(x0, x1):
            img[y][x] = dark
    return n, n, img


def rune():
    n = 64
    img = blank(n, n)
    c = (n - 1) / 2.0
    for y in range(n):
        for x in range(n):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy) / (n / 2.0)
            a = 0.0
            # Two rings and a soft inner glow.
            a += max(0.0, 1.0 - abs(r - 0.9) / 0.05)
            a += 0.8 * max(0.0, 1.0 - abs(r - 0.7) / 0.035)
            a += 0.25 * max(0.0, 1.0 - r / 0.7) if r < 0.7 else 0.0
            # Six spokes between the rings.
            ang = math.atan2(dy, dx)
            spoke = abs(math.sin(ang * 3.0))
            if 0.7 < r < 0.9 and spoke < 0.08:
                a += 0.9
            a = min(1.0, a)
            if a > 0.0:
                img[y][x] = (clamp(120 + 100 * a), clamp(200 + 55 * a), 255, clamp(220 * a))
    return n, n, img


def backdrop():
    w, h = 256, 144
    rng = random.Random(5)
    img = blank(w, h)
    # Rough stone blocks, darker towards the top, with a few glints of marrow-light.
    for y in range(h):
        for x in range(w):
            row = y // 18
            bx = (x + (20 if row % 2 else 0)) % 40
            seam = y % 18 == 0 or bx == 0
            n = rng.randint(-6, 6)
            depth = 0.55 + 0.45 * (y / h)
            if seam:
                c = (14, 12, 20)
            else:
                c = (34 * depth + n, 30 * depth + n, 44 * depth + n)
            img[y][x] = (clamp(c[0]), clamp(c[1]), clamp(c[2]), 255)
    for _ in range(40):
        x, y = rng.randrange(w), rng.randrange(h)
        img[y][x] = (120, 150, 170, 255)
    return w, h, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make in (("Spark.png", spark), ("Torch.png", torch), ("Crate.png", crate), ("Sign.png", sign),
                       ("Rune.png", rune), ("Backdrop.png", backdrop)):
        w, h, img = make()
        write_png(os.path.join(ROOT, name), w, h, img)
        print("wrote", os.path.join("Sprites", name), w, "x", h)


if __name__ == "__main__":
    main()
