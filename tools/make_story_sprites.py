#!/usr/bin/env python3
"""Draws the sprites of the story around the levels and writes them as PNG into
Sprites/: the dialogue box and its button hint, the talking zone's glow, the
two pages of the end screen.

Standard library only. Run from anywhere: python3 tools/make_story_sprites.py
  Textbox.png      480 x 64   the shared dialogue box; near white, so the
                              sprite colour the text trigger sets (green for a
                              timed dialogue, blue for an untimed one) tints it
  TextButton.png   64 x 64    the hint of an untimed dialogue: the C key
                              (GroundPound) with an arrow
  TextZone.png     32 x 96    the soft column of light that marks a talking zone
  Monologue.png    480 x 270  the end screen's first page, the closing words
  EndPage.png      480 x 270  the end screen's second page
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import blank, clamp, write_png  # noqa: E402  (the one PNG writer of our tools)
from make_menu_sprites import (  # noqa: E402  (the block font and the menu palette)
    DIM, GOLD, PALE, SHADOW, centred, frame, rect, text, text_width, vertical_gradient)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def textbox():
    w, h = 480, 64
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            edge = min(x, w - 1 - x, y, h - 1 - y)
            # Rounded corners: nothing outside a radius of 10 at each corner.
            cx = min(x, w - 1 - x)
            cy = min(y, h - 1 - y)
            if cx < 10 and cy < 10 and (10 - cx) ** 2 + (10 - cy) ** 2 > 100:
                continue
            if edge < 3:
                img[y][x] = (255, 255, 255, 255)
            else:
                # A faint vertical shade keeps the band from looking flat.
                v = clamp(225 + 25 * (y / h))
                img[y][x] = (v, v, v, 235)
    return w, h, img


def text_button():
    w = h = 64
    img = blank(w, h)
    # The key cap.
    for y in range(6, 52):
        for x in range(4, 50):
            edge = min(x - 4, 49 - x, y - 6, 51 - y)
            img[y][x] = (236, 230, 246, 255) if edge < 3 else (58, 48, 84, 255)
    centred_at(img, "C", 15, 4, 27, GOLD)
    # The arrow: a triangle pointing right beside the key.
    for y in range(20, 40):
        reach = 10 - abs(y - 29.5)
        for x in range(52, 62):
            if x - 52 <= reach:
                img[y][x] = (236, 230, 246, 255)
    return w, h, img


def centred_at(img, s, y, cell, cx, colour):
    """Draws s centred on column cx."""
    text(img, s, cx - text_width(s, cell) // 2, y, cell, colour, SHADOW)


def text_zone():
    w, h = 32, 96
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            across = 1.0 - abs(x - 15.5) / 16.0
            up = 1.0 - y / h  # brightest at the floor
            a = clamp(170 * across ** 2 * (0.35 + 0.65 * up))
            img[y][x] = (150, 200, 255, a)
    return w, h, img


def page(title, lines, footer, title_colour=GOLD):
    w, h = 480, 270
    img = blank(w, h)
    vertical_gradient(img, (14, 10, 24), (4, 3, 8))
    frame(img, 24, 14, w - 24, h - 14, (96, 78, 124, 255), 2)
    centred(img, title, 34, 4, title_colour, SHADOW)
    y = 90
    for line in lines:
        assert text_width(line, 2) <= w - 64, line
        if line:
            centred(img, line, y, 2, PALE, SHADOW)
        y += 20
    if footer:
        centred(img, footer, h - 40, 2, DIM)
    return w, h, img


def monologue():
    return page("EPILOGUE", [
        "THE LAST LANTERN STILL BURNS.",
        "THE WARDENS OF THE LOWER CAVERNS",
        "ARE AT REST, AND THE MARROW WELLS",
        "RUN DEEP BENEATH MARROWIN AGAIN.",
        "",
        "THE BONE BRIDGES WILL HOLD.",
    ], "")


def end_page():
    w, h, img = page("THE END", [
        "THANK YOU FOR PLAYING MARROWIN.",
        "",
        "EVERY STEP YOU TOOK WAS COUNTED,",
        "AND THE CAVERNS WILL REMEMBER.",
    ], "SPACE: BACK TO THE TITLE")
    return w, h, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make in (("Textbox.png", textbox), ("TextButton.png", text_button), ("TextZone.png", text_zone),
                       ("Monologue.png", monologue), ("EndPage.png", end_page)):
        w, h, img = make()
        assert len(img) == h and all(len(row) == w for row in img), name
        write_png(os.path.join(ROOT, name), w, h, img)
        print("wrote", name)


if __name__ == "__main__":
    main()
