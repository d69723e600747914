#!/usr/bin/env python3
"""Draws the level editor's sprites and writes them as PNG into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_editor_sprites.py
  EditorHandle.png  16 x 16  the drag widgets' handle: white inside a dark
                             border, so each widget's tint gives its colour
                             and the border keeps it visible on light tiles
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import ROOT, write_png  # noqa: E402


def handle():
    w = h = 16
    dark, light = (20, 20, 24, 255), (255, 255, 255, 255)
    img = [[dark if x < 2 or y < 2 or x >= w - 2 or y >= h - 2 else light for x in range(w)] for y in range(h)]
    return w, h, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    w, h, img = handle()
    write_png(os.path.join(ROOT, "EditorHandle.png"), w, h, img)
    print("wrote", os.path.join("Sprites", "EditorHandle.png"), w, "x", h)


if __name__ == "__main__":
    main()
