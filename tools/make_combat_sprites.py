#!/usr/bin/env python3
"""Draws the hit-box, impact, announcer, lift and camera-region sprites and
writes them as PNG into Sprites/. Standard library only.

Run from anywhere: python3 tools/make_combat_sprites.py
  HitBoxFire.png     128 x 128  4 columns x 4 rows of 32 x 32 fire balls, one
                                row per colour: orange, blue, green, violet
  BossLaserBall.png  128 x 32   4 frames of a pulsing red energy ball
  LaserBeam.png      32 x 8     a beam segment, bright core, soft edges
  ImpactBurst.png    128 x 32   4 frames of a spreading impact star
  (Spark.png, the particles' spark, comes from make_showcase_sprites.py)
  Announcer.png      128 x 64   4 columns x 2 rows of 32 x 32: row 0 rises
                                into view, row 1 talks (mouth opens, closes)
  LiftBase.png       64 x 16    the lift's riveted deck
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png, blank, clamp  # noqa: E402  (the one PNG writer of our tools, and its helpers)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ball(img, ox, oy, size, radius, core, rim, flicker):
    """A glowing ball centred in the size x size cell at (ox, oy)."""
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            # A flame licks upward: the top edge wobbles with the frame.
            wob = 1.0 + 0.15 * math.sin(math.atan2(dy, dx) * 5 + flicker)
            d = math.hypot(dx, dy) / (radius * wob)
            if d >= 1.0:
                continue
            col = mix(core, rim, d ** 1.5)
            alpha = 255 if d < 0.8 else 255 * (1.0 - d) / 0.2
            img[oy + y][ox + x] = (clamp(col[0]), clamp(col[1]), clamp(col[2]), clamp(alpha))


def hit_box_fire():
    rows = [((255, 250, 200), (230, 90, 20)), ((220, 240, 255), (40, 90, 230)),
            ((230, 255, 210), (40, 170, 60)), ((250, 220, 255), (140, 50, 200))]
    img = blank(128, 128)
    for r, (core, rim) in enumerate(rows):
        for f in range(4):
            ball(img, f * 32, r * 32, 32, 12 + (f % 2), core, rim, f * 1.6)
    return 128, 128, img


def boss_laser_ball():
    img = blank(128, 32)
    for f in range(4):
        ball(img, f * 32, 0, 32, 11 + 2 * math.sin(f * math.pi / 2), (255, 235, 235), (200, 20, 40), f * 2.1)
    return 128, 32, img


def laser_beam():
    img = blank(32, 8)
    for y in range(8):
        d = abs(y + 0.5 - 4) / 4.0
        col = mix((255, 255, 255), (255, 40, 60), min(1.0, d * 1.6))
        for x in range(32):
            img[y][x] = (clamp(col[0]), clamp(col[1]), clamp(col[2]), clamp(255 * (1.0 - d * d)))
    return 32, 8, img


def impact_burst():
    img = blank(128, 32)
    for f in range(4):
        reach = 5 + f * 3.5
        fade = 1.0 - f * 0.22
        for y in range(32):
            for x in range(32):
                dx, dy = x + 0.5 - 16, y + 0.5 - 16
                r = math.hypot(dx, dy)
                spikes = 0.55 + 0.45 * abs(math.cos(math.atan2(dy, dx) * 4))
                edge = reach * spikes
                if r >= edge:
                    continue
                t = r / edge
                col = mix((255, 255, 230), (255, 140, 40), t)
                img[y][f * 32 + x] = (clamp(col[0]), clamp(col[1]), clamp(col[2]), clamp(255 * fade * (1.0 - t * t)))
    return 128, 32, img


def announcer():
    img = blank(128, 64)
    robe, face, dark = (70, 60, 130), (235, 205, 170), (30, 20, 40)

    def figure(ox, oy, rise, mouth):
        # Body: a robed bust; `rise` pixels of it are still below the frame.
        for y in range(32):
            for x in range(32):
                sy = y + rise
                if sy >= 32:
                    continue
                dx = x + 0.5 - 16
                if sy >= 18 and abs(dx) < 4 + (sy - 18) * 0.7:
                    img[oy + y][ox + x] = robe + (255,)
                elif 6 <= sy < 18 and math.hypot(dx, sy - 12) < 6:
                    img[oy + y][ox + x] = face + (255,)
        # Eyes and mouth, moved with the rise.
        for ex in (13, 18):
            ey = 10 - rise
            if 0 <= ey < 32:
                img[oy + ey][ox + ex] = dark + (255,)
        for mx in range(14, 18):
            for my in range(mouth):
                yy = 15 + my - rise
                if 0 <= yy < 32:
                    img[oy + yy][ox + mx] = dark + (255,)

    for f in range(4):
        figure(f * 32, 0, 24 - f * 8, 1)          # row 0: rising into view
        figure(f * 32, 32, 0, (1, 2, 3, 2)[f])    # row 1: talking
    return 128, 64, img


def lift_base():
    img = blank(64, 16)
    for y in range(16):
        for x in range(64):
            shade = 110 - y * 3
            c = (shade, shade + 8, shade + 18)
            if y in (0, 15) or x in (0, 63):
                c = (60, 66, 80)
            if y in (3, 12) and x % 8 == 4:
                c = (190, 190, 200)  # rivets
            img[y][x] = c + (255,)
    return 64, 16, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, draw in (("HitBoxFire.png", hit_box_fire), ("BossLaserBall.png", boss_laser_ball),
                       ("LaserBeam.png", laser_beam), ("ImpactBurst.png", impact_burst),
                       ("Announcer.png", announcer), ("LiftBase.png", lift_base)):
        w, h, img = draw()
        write_png(os.path.join(ROOT, name), w, h, img)
        print("wrote", name)


if __name__ == "__main__":
    main()
