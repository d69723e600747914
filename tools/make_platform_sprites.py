#!/usr/bin/env python3
"""Draws the sprites of the breaking platforms and the drone course as PNG
into Sprites/. Standard library only. Run from anywhere:
python3 tools/make_platform_sprites.py

  BreakablePlatform.png   64 x 16   a cracked stone slab that pounds break
  TimedPlatform.png       64 x 16   a slab with hour marks: it goes by time
  CollapsingPlatform.png  64 x 16   loose planks that flash and fall
  BreakingWall.png        32 x 32   a brittle block with a cross of cracks
  Chunks.png              32 x 32   stone debris left where a platform broke
  DroneBall.png           32 x 128  the drone ball, 1 column x 4 rows: row 0
                                    yellow, 1 orange, 2 red, 3 green (the run
                                    so far is quick)
  DroneDigits.png         320 x 32  a hovering drone showing a digit, 10
                                    columns x 1 row, digits 0 to 9
  DroneZone.png           64 x 32   a start or end pad, 2 columns: unlit, lit
  MaxHealthPowerup.png    32 x 32   a heart with a plus
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png, blank, clamp  # noqa: E402  (the one PNG writer of our tools, and its helpers)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def slab(base, seed):
    rng = random.Random(seed)
    w, h = 64, 16
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            n = rng.randint(-12, 12)
            edge = y < 2 or y > h - 3 or x < 1 or x > w - 2
            k = 0.65 if edge else 1.0
            img[y][x] = (clamp((base[0] + n) * k), clamp((base[1] + n) * k), clamp((base[2] + n) * k), 255)
    for x in range(w):
        img[1][x] = tuple(clamp(c * 1.25) for c in base) + (255,)
    return w, h, img


def crack(img, points, colour=(30, 26, 30, 255)):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            if 0 <= y < len(img) and 0 <= x < len(img[0]):
                img[y][x] = colour


def breakable_platform():
    w, h, img = slab((120, 104, 92), 11)
    crack(img, [(10, 2), (14, 7), (12, 13)])
    crack(img, [(30, 2), (27, 6), (33, 9), (31, 14)])
    crack(img, [(50, 3), (54, 8), (51, 13)])
    return w, h, img


def timed_platform():
    w, h, img = slab((96, 110, 132), 12)
    for x in range(6, 60, 8):  # hour marks along the slab
        for y in range(5, 11):
            img[y][x] = (230, 220, 140, 255)
    return w, h, img


def collapsing_platform():
    rng = random.Random(13)
    w, h = 64, 16
    img = blank(w, h)
    for y in range(2, 14):
        for x in range(w):
            plank = x // 16
            if x % 16 == 0:
                continue  # gaps between loose planks
            n = rng.randint(-10, 10)
            sag = 1 if plank % 2 else 0
            if y + sag >= 14:
                continue
            img[y + sag][x] = (clamp(150 + n), clamp(104 + n), clamp(60 + n), 255)
    for x in range(w):
        if x % 16:
            img[2][x] = (190, 140, 90, 255)
    return w, h, img


def breaking_wall():
    rng = random.Random(14)
    w = h = 32
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            n = rng.randint(-14, 14)
            edge = x in (0, w - 1) or y in (0, h - 1)
            c = 70 if edge else 128 + n
            img[y][x] = (clamp(c), clamp(c * 0.9), clamp(c * 0.8), 255)
    crack(img, [(4, 4), (12, 12), (16, 16), (27, 27)])
    crack(img, [(27, 4), (19, 12), (16, 16), (5, 27)])
    return w, h, img


def chunks():
    rng = random.Random(15)
    w = h = 32
    img = blank(w, h)
    for _ in range(9):
        cx, cy, r = rng.randint(4, 27), rng.randint(4, 27), rng.randint(2, 4)
        shade = rng.randint(90, 140)
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if 0 <= x < w and 0 <= y < h and abs(x - cx) + abs(y - cy) <= r:
                    img[y][x] = (shade, clamp(shade * 0.88), clamp(shade * 0.78), 255)
    return w, h, img


def disc(img, ox, oy, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[oy + y][ox + x] = colour


def drone_ball():
    w, h = 32, 128
    img = blank(w, h)
    rows = [(236, 210, 60), (236, 140, 40), (220, 50, 40), (70, 200, 90)]
    for row, (r, g, b) in enumerate(rows):
        oy = row * 32
        disc(img, 0, oy, 16, 16, 12, (clamp(r * 0.6), clamp(g * 0.6), clamp(b * 0.6), 255))
        disc(img, 0, oy, 16, 16, 10, (r, g, b, 255))
        disc(img, 0, oy, 12, 12, 3, (255, 255, 240, 255))  # highlight
    return w, h, img


DIGITS = {  # 5 x 7
    0: ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    1: ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    2: ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    3: ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    4: ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    5: ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    6: ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    7: ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    8: ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    9: ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def drone_digits():
    w, h = 320, 32
    img = blank(w, h)
    for d in range(10):
        ox = d * 32
        for y in range(4, 30):  # the drone's body
            for x in range(3, 29):
                img[y][ox + x] = (48, 52, 64, 255) if 5 < y < 28 and 4 < x < 27 else (20, 22, 28, 255)
        for x in range(0, 32):  # rotor bar
            img[2][ox + x] = (160, 160, 170, 255)
        for row, bits in enumerate(DIGITS[d]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for yy in range(3):
                        for xx in range(3):
                            img[6 + row * 3 + yy][ox + 9 + col * 3 + xx] = (120, 240, 255, 255)
    return w, h, img


def drone_zone():
    w, h = 64, 32
    img = blank(w, h)
    for col, light in enumerate([(90, 90, 110), (90, 240, 140)]):
        ox = col * 32
        for y in range(20, 32):
            for x in range(0, 32):
                img[y][ox + x] = (60, 60, 72, 255)
        for y in range(22, 26):
            for x in range(4, 28):
                img[y][ox + x] = light + (255,)
        for y in range(0, 20):  # a faint beam above the pad
            a = 20 + 3 * y
            for x in range(6, 26):
                img[y][ox + x] = light + (a,)
    return w, h, img


def max_health_powerup():
    w = h = 32
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            fx, fy = (x - 15.5) / 11.0, (15.5 - y) / 11.0 + 0.25
            if (fx * fx + fy * fy - 1) ** 3 - fx * fx * fy ** 3 <= 0:
                img[y][x] = (220, 40, 60, 255)
    for i in range(10, 22):
        for t in range(-1, 2):
            img[15 + t][i] = (255, 255, 255, 255)
            img[i][15 + t] = (255, 255, 255, 255)
    return w, h, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    sprites = (
        ("BreakablePlatform.png", breakable_platform),
        ("TimedPlatform.png", timed_platform),
        ("CollapsingPlatform.png", collapsing_platform),
        ("BreakingWall.png", breaking_wall),
        ("Chunks.png", chunks),
        ("DroneBall.png", drone_ball),
        ("DroneDigits.png", drone_digits),
        ("DroneZone.png", drone_zone),
        ("MaxHealthPowerup.png", max_health_powerup),
    )
    for name, make in sprites:
        w, h, img = make()
        write_png(os.path.join(ROOT, name), w, h, img)
        print("wrote", os.path.join("Sprites", name), w, "x", h)


if __name__ == "__main__":
    main()
