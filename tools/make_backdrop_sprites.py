#!/usr/bin/env python3
"""Draws the backdrops of the levels and writes them as PNG into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_backdrop_sprites.py
Each is 256 x 144 and repeats seamlessly from left to right; a level tints and
repeats its backdrop over the region its camera keeps to (tools/levels.md).
  BackdropHalls.png     the upper halls: columns and arches in blue-grey stone
  BackdropGallery.png   the dash gallery: tall moonlit windows
  BackdropWorks.png     the saw works and moving works: pipes, rivets, gears
  BackdropMine.png      the mines: rough rock and timber props
  BackdropKeep.png      the old keep: banners on green-grey stone
  BackdropClock.png     the clock tower: great clock faces and cogs
  BackdropForge.png     the forge: glowing cracks in dark rock
  BackdropBarracks.png  the guard posts: a plank palisade under lanterns
  BackdropShaft.png     the shaft: deep masonry with hanging chains
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png, blank, clamp  # noqa: E402  (the one PNG writer of our tools)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")
W, H = 256, 144


def put(img, x, y, c):
    x %= W
    if 0 <= y < H:
        img[y][x] = (clamp(c[0]), clamp(c[1]), clamp(c[2]), 255)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def base(top, bottom, rng, noise=5):
    img = blank(W, H)
    for y in range(H):
        c = mix(top, bottom, y / (H - 1))
        for x in range(W):
            n = rng.randint(-noise, noise)
            img[y][x] = (clamp(c[0] + n), clamp(c[1] + n), clamp(c[2] + n), 255)
    return img


def rect(img, x0, y0, x1, y1, c, rng=None, noise=0):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(x0, x1):
            n = rng.randint(-noise, noise) if rng else 0
            put(img, x, y, (c[0] + n, c[1] + n, c[2] + n))


def disc(img, cx, cy, r, c, ring=None):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                put(img, x, y, ring if ring and d > r - 2 else c)


def line(img, x0, y0, x1, y1, c):
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps + 1):
        t = i / steps
        put(img, int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), c)


def bricks(img, rng, colour, seam, bw=32, bh=12, top=0, bottom=H):
    for y in range(top, bottom):
        row = (y - top) // bh
        for x in range(W):
            bx = (x + (bw // 2 if row % 2 else 0)) % bw
            if (y - top) % bh == 0 or bx == 0:
                put(img, x, y, seam)
            else:
                n = rng.randint(-7, 7)
                put(img, x, y, (colour[0] + n, colour[1] + n, colour[2] + n))


def halls():
    rng = random.Random(11)
    img = base((28, 32, 48), (46, 52, 70), rng)
    for i in range(4):  # four bays of columns and arches
        x0 = i * 64
        rect(img, x0 + 4, 30, x0 + 14, H, (70, 76, 96), rng, 4)
        rect(img, x0 + 2, 30, x0 + 16, 36, (86, 92, 112))
        for x in range(x0 + 14, x0 + 68):
            t = (x - x0 - 14) / 54.0
            y = int(30 - 18 * math.sin(math.pi * t))
            for dy in range(4):
                put(img, x, y + dy, (74, 80, 100))
        rect(img, x0 + 26, 56, x0 + 56, 110, (20, 22, 34))  # a dark doorway between columns
    rect(img, 0, 128, W, H, (58, 62, 80), rng, 5)
    return img


def gallery():
    rng = random.Random(12)
    img = base((22, 18, 40), (40, 30, 58), rng)
    for i in range(4):
        x0 = i * 64 + 18
        rect(img, x0, 24, x0 + 28, 104, (60, 64, 110))
        for x in range(x0, x0 + 28):  # a pointed top
            t = abs(x - (x0 + 14)) / 14.0
            for y in range(int(10 + 14 * t), 24):
                put(img, x, y, (60, 64, 110))
        rect(img, x0 + 13, 10, x0 + 15, 104, (30, 26, 50))
        rect(img, x0, 62, x0 + 28, 64, (30, 26, 50))
        for y in range(30, 100):  # moonlight falling in
            for x in range(x0 + 2, x0 + 26):
                if rng.random() < 0.05:
                    put(img, x, y, (150, 160, 220))
    rect(img, 0, 112, W, H, (34, 28, 50), rng, 6)
    return img


def works():
    rng = random.Random(13)
    img = base((44, 34, 26), (62, 48, 34), rng)
    for y in (20, 86):  # pipes
        rect(img, 0, y, W, y + 8, (96, 80, 60), rng, 3)
        rect(img, 0, y + 1, W, y + 2, (140, 120, 90))
        for x in range(0, W, 32):
            rect(img, x, y - 2, x + 4, y + 10, (70, 58, 44))
    for cx, cy, r in ((48, 56, 20), (176, 60, 26), (112, 118, 18), (240, 120, 14)):
        disc(img, cx, cy, r, (80, 66, 50), (110, 92, 68))
        for k in range(8):
            a = k * math.pi / 4
            rect(img, int(cx + (r + 2) * math.cos(a)) - 2, int(cy + (r + 2) * math.sin(a)) - 2,
                 int(cx + (r + 2) * math.cos(a)) + 3, int(cy + (r + 2) * math.sin(a)) + 3, (100, 84, 62))
        disc(img, cx, cy, r // 3, (50, 40, 30))
    for y in range(0, H, 16):
        for x in range(8, W, 32):
            put(img, x, y + 4, (150, 130, 100))
    return img


def mine():
    rng = random.Random(14)
    img = base((30, 24, 20), (52, 40, 30), rng, 8)
    for _ in range(90):  # rock lumps
        cx, cy, r = rng.randrange(W), rng.randrange(H), rng.randint(4, 12)
        shade = rng.randint(-10, 10)
        disc(img, cx, cy, r, (48 + shade, 38 + shade, 30 + shade))
    for x0 in (20, 148):  # timber frames
        rect(img, x0, 20, x0 + 8, H, (92, 64, 36), rng, 6)
        rect(img, x0 + 80, 20, x0 + 88, H, (92, 64, 36), rng, 6)
        rect(img, x0 - 4, 14, x0 + 92, 22, (104, 72, 40), rng, 6)
    for _ in range(25):  # ore glints
        put(img, rng.randrange(W), rng.randrange(H), (200, 170, 90))
    return img


def keep():
    rng = random.Random(15)
    img = blank(W, H)
    bricks(img, rng, (44, 52, 44), (22, 26, 22), 40, 16)
    for i, colour in enumerate(((120, 30, 30), (30, 60, 120), (120, 30, 30), (30, 60, 120))):
        x0 = i * 64 + 22
        rect(img, x0 - 2, 14, x0 + 22, 17, (120, 100, 50))
        for y in range(17, 74):
            for x in range(x0, x0 + 20):
                if y > 64 and abs(x - (x0 + 10)) < (y - 64):
                    continue  # the banner's swallowtail
                put(img, x, y, colour)
        disc(img, x0 + 10, 36, 5, (200, 170, 60))
    return img


def clock():
    rng = random.Random(16)
    img = base((16, 34, 40), (30, 54, 56), rng)
    for cx, cy, r in ((64, 64, 40), (192, 72, 34)):
        disc(img, cx, cy, r, (60, 74, 70), (170, 140, 70))
        disc(img, cx, cy, r - 6, (70, 86, 80))
        for k in range(12):
            a = k * math.pi / 6
            put(img, int(cx + (r - 9) * math.cos(a)), int(cy + (r - 9) * math.sin(a)), (200, 170, 90))
            put(img, int(cx + (r - 10) * math.cos(a)), int(cy + (r - 10) * math.sin(a)), (200, 170, 90))
        line(img, cx, cy, cx + int((r - 14) * 0.7), cy - int((r - 14) * 0.7), (40, 40, 36))
        line(img, cx, cy, cx, cy - (r - 16), (40, 40, 36))
        disc(img, cx, cy, 3, (170, 140, 70))
    for cx, cy, r in ((128, 124, 16), (10, 130, 12), (246, 10, 14)):
        disc(img, cx, cy, r, (90, 80, 50), (130, 110, 60))
    return img


def forge():
    rng = random.Random(17)
    img = base((30, 14, 12), (60, 22, 14), rng, 6)
    for _ in range(14):  # glowing cracks
        x, y = rng.randrange(W), rng.randrange(H)
        for _ in range(40):
            put(img, x, y, (230, 110 + rng.randint(0, 60), 30))
            put(img, x + 1, y, (160, 60, 20))
            x += rng.choice((-1, 0, 1))
            y += 1
    for _ in range(60):  # embers
        put(img, rng.randrange(W), rng.randrange(H), (255, 180, 80))
    rect(img, 0, 120, W, H, (90, 30, 12), rng, 10)
    return img


def barracks():
    rng = random.Random(18)
    img = base((26, 22, 30), (40, 32, 36), rng)
    for x0 in range(0, W, 16):  # the palisade
        h = 40 + (x0 * 7) % 13
        rect(img, x0 + 1, h, x0 + 15, H, (84, 58, 38), rng, 8)
        for x in range(x0 + 1, x0 + 15):
            t = abs(x - (x0 + 8)) / 7.0
            for y in range(int(h - 8 * (1 - t)), h):
                put(img, x, y, (84, 58, 38))
    rect(img, 0, 70, W, 74, (60, 40, 26))
    rect(img, 0, 104, W, 108, (60, 40, 26))
    for cx in (40, 168):  # lanterns
        rect(img, cx, 18, cx + 1, 30, (40, 30, 20))
        disc(img, cx, 34, 5, (250, 200, 110))
        for r in range(6, 14):
            for a in range(0, 360, 12):
                if rng.random() < 0.3:
                    put(img, int(cx + r * math.cos(math.radians(a))), int(34 + r * math.sin(math.radians(a))), (120, 90, 60))
    return img


def shaft():
    rng = random.Random(19)
    img = blank(W, H)
    bricks(img, rng, (30, 36, 52), (14, 16, 26), 24, 10)
    for x0 in (30, 100, 190):  # chains
        for y in range(0, H, 6):
            rect(img, x0, y, x0 + 3, y + 4, (110, 110, 120))
            rect(img, x0 + 1, y + 1, x0 + 2, y + 3, (30, 36, 52))
    for y in range(H):  # darker towards the middle: depth
        for x in range(W):
            d = abs(x - W / 2) / (W / 2)
            r, g, b, a = img[y][x]
            f = 0.7 + 0.3 * d
            img[y][x] = (clamp(r * f), clamp(g * f), clamp(b * f), a)
    return img


BACKDROPS = (("BackdropHalls.png", halls), ("BackdropGallery.png", gallery), ("BackdropWorks.png", works),
             ("BackdropMine.png", mine), ("BackdropKeep.png", keep), ("BackdropClock.png", clock),
             ("BackdropForge.png", forge), ("BackdropBarracks.png", barracks), ("BackdropShaft.png", shaft))


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make in BACKDROPS:
        write_png(os.path.join(ROOT, name), W, H, make())
        print("wrote", os.path.join("Sprites", name), W, "x", H)


if __name__ == "__main__":
    main()
