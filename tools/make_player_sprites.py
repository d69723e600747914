#!/usr/bin/env python3
"""Draws the player's sprites procedurally into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_player_sprites.py
  knightspritesheet.dds  320 x 320  10 x 10 frames of 32 x 32; the rows the
                         controller plays: 2 run (8 frames), 4 idle (9),
                         6 jump (2), 7 air (1); every other row holds the
                         standing pose, so no row is ever empty
  Death.dds              96 x 32    3 x 1 frames: the knight falls apart
  DeathAlt1.dds          96 x 32    3 x 1 frames: the knight fades to a ghost
  PlayerHealthHud.png    672 x 96   7 x 4 frames of 96 x 24: column = health
                         (0 to 6), row = maximum - 3 (3 to 6); one heart slot
                         per point of the maximum, filled up to the health
The DDS files are uncompressed 32-bit BGRA with an alpha channel.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import blank, write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")

ARMOUR = (170, 178, 196, 255)
ARMOUR_DARK = (98, 104, 124, 255)
VISOR = (30, 30, 44, 255)
PLUME = (196, 40, 48, 255)
CAPE = (120, 28, 40, 255)
SWORD = (220, 224, 232, 255)


def write_dds(path, width, height, pixels):
    """Uncompressed 32-bit DDS (BGRA in memory, alpha used); row 0 is the top."""
    header = struct.pack(
        "<4s7I44x8I5I4x",
        b"DDS ", 124, 0x100F, height, width, width * 4, 0, 0,
        32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
        0x1000, 0, 0, 0, 0)
    data = bytearray(header[:128])
    for row in pixels:
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(bytes(data))
    os.replace(tmp, path)


def rect(img, x0, y0, x1, y1, colour):
    h = len(img)
    w = len(img[0])
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            img[y][x] = colour


def knight_frame(img, ox, oy, bob=0, stride=0.0, crouch=0, arms=0, legs_up=0, alpha=255):
    """One 32 x 32 knight facing right at (ox, oy). stride in -1..1 swings the legs."""
    def c(colour):
        return colour[:3] + (min(colour[3], alpha),)
    top = oy + 4 + bob + crouch
    # cape behind the body
    rect(img, ox + 9, top + 8, ox + 13, top + 20, c(CAPE))
    # helmet, plume and visor
    rect(img, ox + 11, top + 2, ox + 21, top + 10, c(ARMOUR))
    rect(img, ox + 13, top, ox + 17, top + 3, c(PLUME))
    rect(img, ox + 16, top + 5, ox + 21, top + 7, c(VISOR))
    # body
    rect(img, ox + 11, top + 10, ox + 21, top + 19, c(ARMOUR_DARK))
    rect(img, ox + 12, top + 11, ox + 20, top + 17, c(ARMOUR))
    # sword arm
    rect(img, ox + 19, top + 11 - arms, ox + 23, top + 14 - arms, c(ARMOUR_DARK))
    rect(img, ox + 22, top + 4 - arms, ox + 24, top + 14 - arms, c(SWORD))
    # legs
    foot = oy + 31
    swing = int(round(stride * 4))
    knee = top + 19
    rect(img, ox + 12 + swing, knee, ox + 15 + swing, foot - legs_up, c(ARMOUR_DARK))
    rect(img, ox + 17 - swing, knee, ox + 20 - swing, foot - legs_up, c(ARMOUR_DARK))
    rect(img, ox + 12 + swing, foot - legs_up - 2, ox + 16 + swing, foot - legs_up, c(VISOR))
    rect(img, ox + 17 - swing, foot - legs_up - 2, ox + 21 - swing, foot - legs_up, c(VISOR))


def knight_sheet():
    size = 32
    img = blank(size * 10, size * 10)
    for row in range(10):
        for col in range(10):
            ox, oy = col * size, row * size
            if row == 2 and col < 8:  # run
                knight_frame(img, ox, oy, bob=col % 2, stride=math.sin(col / 8 * 2 * math.pi))
            elif row == 4 and col < 9:  # idle: a slow breath
                knight_frame(img, ox, oy, bob=1 if 3 <= col <= 6 else 0)
            elif row == 6 and col < 2:  # jump: crouch, then spring
                knight_frame(img, ox, oy, crouch=2 if col == 0 else -2, arms=2 * col, legs_up=col * 2)
            elif row == 7 and col < 1:  # air: falling, legs tucked
                knight_frame(img, ox, oy, crouch=-1, arms=3, legs_up=3, stride=0.5)
            else:
                knight_frame(img, ox, oy)
    return img


def death_sheet(ghost):
    size = 32
    img = blank(size * 3, size)
    for col in range(3):
        ox = col * size
        if ghost:
            knight_frame(img, ox, 0, bob=-2 * col, alpha=200 - 70 * col)
        else:
            # The knight sinks and falls apart: each frame lower, pieces spread.
            knight_frame(img, ox, 0, crouch=4 * col, arms=-col)
            for i in range(col * 3):
                px = ox + 4 + (i * 7) % 24
                rect(img, px, 28 - i % 3, px + 3, 31 - i % 3, ARMOUR_DARK)
    return img


def health_hud():
    fw, fh = 96, 24
    cols, rows = 7, 4
    img = blank(fw * cols, fh * rows)
    for row in range(rows):
        maximum = 3 + row
        for health in range(cols):
            ox, oy = health * fw, row * fh
            rect(img, ox + 1, oy + 2, ox + fw - 1, oy + fh - 2, (20, 20, 28, 160))
            slot = (fw - 6) // 6
            for i in range(maximum):
                x0 = ox + 4 + i * slot
                filled = i < min(health, maximum)
                colour = (214, 40, 52, 255) if filled else (70, 60, 66, 255)
                # a small heart: two lobes and a point
                rect(img, x0 + 1, oy + 6, x0 + 6, oy + 12, colour)
                rect(img, x0 + 8, oy + 6, x0 + 13, oy + 12, colour)
                rect(img, x0 + 2, oy + 12, x0 + 12, oy + 15, colour)
                rect(img, x0 + 4, oy + 15, x0 + 10, oy + 18, colour)
                rect(img, x0 + 6, oy + 18, x0 + 8, oy + 20, colour)
    return img


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_dds(os.path.join(ROOT, "knightspritesheet.dds"), 320, 320, knight_sheet())
    write_dds(os.path.join(ROOT, "Death.dds"), 96, 32, death_sheet(False))
    write_dds(os.path.join(ROOT, "DeathAlt1.dds"), 96, 32, death_sheet(True))
    write_png(os.path.join(ROOT, "PlayerHealthHud.png"), 672, 96, health_hud())


if __name__ == "__main__":
    main()
