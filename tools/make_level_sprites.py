#!/usr/bin/env python3
"""Draws the sprites of the level sequence and writes them as PNG into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_level_sprites.py
  Door.png        128 x 32  a door sheet: 4 columns of 32 x 32, open to closed
  Transition.png    8 x 8   the fade screen: plain black
  HealthHud.png   128 x 32  the health HUD: 4 columns (0 to 3 hearts) x 1 row
  TextAdv.png      16 x 16  the "press to go on" arrow
  SkillIcon.png    64 x 16  the dash-charge icon: 4 columns (0 to 3 pips)
  BarBase.png      32 x 8   the time-slow meter's frame
  Bar.png           8 x 8   the time-slow meter's fill
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png  # noqa: E402  (the one PNG writer of our tools)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = c


def door():
    img = canvas(128, 32)
    frame, wood, dark = (70, 60, 50, 255), (140, 90, 40, 255), (20, 15, 10, 255)
    for i in range(4):
        ox = i * 32
        rect(img, ox + 4, 2, ox + 28, 32, frame)
        rect(img, ox + 7, 5, ox + 25, 32, dark)
        width = 6 * (i + 1) // 1 if i < 3 else 18  # the leaf closes frame by frame
        rect(img, ox + 7, 5, ox + 7 + width, 32, wood)
        if i == 3:
            rect(img, ox + 21, 18, ox + 23, 20, (220, 200, 80, 255))
    return img


def health_hud():
    img = canvas(128, 32)
    red, rim = (200, 30, 40, 255), (60, 10, 10, 255)
    for col in range(4):
        for heart in range(3):
            ox, filled = col * 32 + 2 + heart * 10, heart < col
            rect(img, ox, 11, ox + 9, 20, rim)
            if filled:
                rect(img, ox + 1, 12, ox + 8, 19, red)
    return img


def text_adv():
    img = canvas(16, 16)
    for y in range(3, 13):
        half = 5 - abs(y - 8)
        rect(img, 4, y, 4 + max(1, half * 2), y + 1, (240, 240, 240, 255))
    return img


def skill_icon():
    img = canvas(64, 16)
    for col in range(4):
        for pip in range(3):
            ox = col * 16 + 1 + pip * 5
            rect(img, ox, 6, ox + 4, 10, (80, 200, 255, 255) if pip < col else (40, 60, 80, 255))
    return img


def main():
    os.makedirs(ROOT, exist_ok=True)
    sprites = {
        "Door.png": door(),
        "Transition.png": canvas(8, 8, (0, 0, 0, 255)),
        "HealthHud.png": health_hud(),
        "TextAdv.png": text_adv(),
        "SkillIcon.png": skill_icon(),
        "BarBase.png": canvas(32, 8, (30, 30, 60, 255)),
        "Bar.png": canvas(8, 8, (120, 160, 255, 255)),
    }
    for name, img in sprites.items():
        write_png(os.path.join(ROOT, name), len(img[0]), len(img), img)
    print("make_level_sprites: %d sprites written" % len(sprites))


if __name__ == "__main__":
    main()
