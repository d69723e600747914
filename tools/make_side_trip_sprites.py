#!/usr/bin/env python3
"""Draws the sprites of the side trips (a lever in one level that opens a
portcullis in another) and writes them as PNG into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_side_trip_sprites.py
  Lever.png       32 x 32   a wall lever on its iron plate, thrown to the left
  Portcullis.png  32 x 96   an iron portcullis: bars and cross-bars, spiked foot
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png, blank  # noqa: E402  (the one PNG writer of our tools)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = c


def lever():
    img = blank(32, 32)
    rect(img, 8, 18, 24, 30, (70, 70, 78, 255))     # the plate
    rect(img, 9, 19, 23, 29, (96, 96, 106, 255))
    for i in range(14):                              # the handle, leaning left
        x, y = 16 - i // 2, 20 - i
        rect(img, x, y, x + 3, y + 2, (120, 80, 40, 255))
    rect(img, 7, 4, 12, 9, (200, 40, 40, 255))       # its knob
    rect(img, 14, 21, 18, 25, (40, 40, 44, 255))     # the pivot
    return img


def portcullis():
    img = blank(32, 96)
    iron, dark = (90, 92, 100, 255), (50, 52, 58, 255)
    for x in (2, 10, 18, 26):
        rect(img, x, 0, x + 4, 90, iron)
        rect(img, x + 3, 0, x + 4, 90, dark)
        for y in range(90, 96):                      # spiked feet
            w = max(0, 2 - (y - 90) // 2)
            rect(img, x + 2 - w, y, x + 2 + w, y + 1, iron)
    for y in (8, 36, 64):
        rect(img, 0, y, 32, y + 4, iron)
        rect(img, 0, y + 3, 32, y + 4, dark)
    return img


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make, w, h in (("Lever.png", lever, 32, 32), ("Portcullis.png", portcullis, 32, 96)):
        write_png(os.path.join(ROOT, name), w, h, make())
        print("wrote", os.path.join("Sprites", name), w, "x", h)


if __name__ == "__main__":
    main()
