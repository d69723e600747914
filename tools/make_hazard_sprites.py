#!/usr/bin/env python3
"""Draws the hazard and explosion sprites and writes them as PNG into Sprites/.

Standard library only. Run from anywhere: python3 tools/make_hazard_sprites.py
  LaserEmitter.png  32 x 32   the laser's housing: a steel disc with a red lens
  LaserRay.png      8 x 32    one beam segment, bright core fading to the edges
  LaserSpark.png    16 x 16   the glow where a beam ends
  SawBlade.png      64 x 64   a toothed saw blade
  MovingBall.png    64 x 64   a spiked iron ball
  Explosion.png     128 x 32  an explosion sheet: 4 columns of 32 x 32, growing then thinning
  FireParticle.png  16 x 16   soft orange point for fire particles
  SmokeParticle.png 16 x 16   soft grey point for smoke particles
  SparkParticle.png 8 x 8     small hard yellow point for sparks
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png  # noqa: E402  (the one PNG writer of our tools)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def clamp(v):
    return max(0, min(255, int(round(v))))


def image(w, h, fn):
    """fn(x, y) -> (r, g, b, a) with floats; sampled at pixel centres."""
    return [[tuple(clamp(c) for c in fn(x + 0.5, y + 0.5)) for x in range(w)] for y in range(h)]


def soft_point(colour, size, hardness=1.0):
    r0 = size / 2.0

    def fn(x, y):
        d = math.hypot(x - r0, y - r0) / r0
        a = max(0.0, 1.0 - d) ** hardness * 255
        return (*colour, a)
    return image(size, size, fn)


def laser_emitter():
    def fn(x, y):
        d = math.hypot(x - 16, y - 16)
        if d > 15:
            return (0, 0, 0, 0)
        if d < 5:
            glow = 1 - d / 5
            return (200 + 55 * glow, 40 + 120 * glow, 40 + 80 * glow, 255)
        ring = 8 < d < 10
        shade = 120 - d * 3 + (30 if ring else 0)
        return (shade, shade + 4, shade + 12, 255)
    return image(32, 32, fn)


def laser_beam():
    def fn(x, y):
        t = abs(x - 4) / 4
        core = max(0.0, 1 - t * 2)
        return (255, 60 + 195 * core, 60 + 195 * core, 255 * (1 - t) ** 0.7)
    return image(8, 32, fn)


def saw_blade():
    teeth = 12

    def fn(x, y):
        dx, dy = x - 32, y - 32
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        # A sawtooth edge: the radius climbs over each tooth and drops back.
        phase = (a / (2 * math.pi) * teeth) % 1.0
        edge = 24 + 7 * phase
        if d > edge:
            return (0, 0, 0, 0)
        if d < 4:
            return (60, 60, 66, 255)
        shade = 190 - d * 2 + (25 if 14 < d < 16 else 0)
        return (shade, shade, shade + 10, 255)
    return image(64, 64, fn)


def moving_ball():
    spikes = 8

    def fn(x, y):
        dx, dy = x - 32, y - 32
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        phase = abs(((a / (2 * math.pi) * spikes) % 1.0) - 0.5) * 2  # 0 at a spike tip
        if d < 20:
            light = max(0.0, 1 - math.hypot(dx + 7, dy + 7) / 26)
            return (50 + 120 * light, 50 + 120 * light, 58 + 120 * light, 255)
        if d < 31 - 11 * phase:
            return (150, 150, 160, 255)
        return (0, 0, 0, 0)
    return image(64, 64, fn)


def explosion_sheet():
    frames = 4
    rows = [[(0, 0, 0, 0)] * (32 * frames) for _ in range(32)]
    for f in range(frames):
        radius = 6 + f * 3.5
        hole = max(0.0, (f - 1) * 4.0)  # later frames thin out into a ring
        for y in range(32):
            for x in range(32):
                d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
                if d > radius or d < hole:
                    continue
                t = d / radius
                heat = 1 - t
                a = 255 * (1 - 0.2 * f) * min(1.0, (radius - d) / 2)
                rows[y][f * 32 + x] = (clamp(255), clamp(90 + 160 * heat), clamp(30 + 120 * heat ** 2), clamp(a))
    return rows


def main():
    os.makedirs(ROOT, exist_ok=True)
    sprites = [
        ("LaserEmitter.png", 32, 32, laser_emitter()),
        ("LaserRay.png", 8, 32, laser_beam()),
        ("LaserSpark.png", 16, 16, soft_point((255, 120, 120), 16, 1.5)),
        ("SawBlade.png", 64, 64, saw_blade()),
        ("MovingBall.png", 64, 64, moving_ball()),
        ("Explosion.png", 128, 32, explosion_sheet()),
        ("FireParticle.png", 16, 16, soft_point((255, 150, 40), 16, 1.2)),
        ("SmokeParticle.png", 16, 16, soft_point((110, 105, 100), 16, 0.8)),
        ("SparkParticle.png", 8, 8, soft_point((255, 240, 140), 8, 3.0)),
    ]
    for name, w, h, pixels in sprites:
        write_png(os.path.join(ROOT, name), w, h, pixels)
        print("wrote", name)


if __name__ == "__main__":
    main()
