#!/usr/bin/env python3
"""Draws the sprites of the hunters, the boss's stages and the boss rooms and
writes them as PNG into Sprites/. Standard library only. Walkers face right in
their frames (the way their facing sign points with a positive x scale).

Run from anywhere: python3 tools/make_boss_sprites.py
  EnemyHunter.png      128 x 128  4 x 4 frames of 32 x 32: a lean stalker with a
                                  glowing eye; rows idle, move, attack (a lunge),
                                  death (it sinks away)
  EnemyRangerStun.png  128 x 32   4 frames of a hooded caster sitting dazed
                                  under circling stars (the stun after a ring)
  BossOne.png          256 x 64   4 frames of 64 x 64: the boss's floating
                                  frame, a horned crown of plates round an
                                  empty socket where its head rides, bobbing
  BossHead.png         128 x 32   4 frames of the boss's head, a skull with
                                  burning eyes
  JugShield.png        64 x 64    the juggernaut's shield bubble
  WarningLight.png     32 x 32    the red beacon of the boss's wind-up
  MinibossLazer.png    128 x 32   4 frames of the laser drone over the miniboss
  LaserWarning.png     64 x 64    the red warning sign of a live boss laser
  Spikes.png           32 x 16    a strip of floor spikes (tiled across its width)
  Barrier.png          32 x 32    an energy barrier (boss-room blockades and gates)
  WinPopUp.png         256 x 64   the victory banner
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png, blank, clamp  # noqa: E402  (the one PNG writer of our tools, and its helpers)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


class Sheet:
    """An image of frames of w x h; drawing is clipped to the frame."""

    def __init__(self, cols, rows, w, h):
        self.w, self.h = w, h
        self.img = blank(cols * w, rows * h)
        self.ox = self.oy = 0

    def frame(self, col, row):
        self.ox, self.oy = col * self.w, row * self.h

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            old = self.img[self.oy + y][self.ox + x]
            a = c[3] / 255.0
            if a >= 1.0 or old[3] == 0:
                self.img[self.oy + y][self.ox + x] = c
                return
            out_a = a + old[3] / 255.0 * (1 - a)
            mix = tuple(clamp((c[k] * a + old[k] * (old[3] / 255.0) * (1 - a)) / out_a) for k in range(3))
            self.img[self.oy + y][self.ox + x] = mix + (clamp(out_a * 255),)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c, soft=False):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d < r:
                    if soft:
                        self.put(x, y, (c[0], c[1], c[2], clamp(c[3] * (1.0 - d / r))))
                    else:
                        self.put(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(int(cy - r1) - 1, int(cy + r1) + 2):
            for x in range(int(cx - r1) - 1, int(cx + r1) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d < r1:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(width):
                for dx in range(width):
                    self.put(x + dx - width // 2, y + dy - width // 2, c)

    def poly(self, points, c):
        """A filled polygon (even-odd rule)."""
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            cross = []
            for i, (x0, y0) in enumerate(points):
                x1, y1 = points[(i + 1) % len(points)]
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    cross.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            cross.sort()
            for a, b in zip(cross[0::2], cross[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, c)


def fade(c, t):
    return (c[0], c[1], c[2], clamp(c[3] * t))


def hunter():
    s = Sheet(4, 4, 32, 32)
    body, dark, eye, claw = (110, 60, 140, 255), (55, 28, 75, 255), (255, 230, 90, 255), (230, 220, 240, 255)
    for row in range(4):
        for col in range(4):
            s.frame(col, row)
            alpha = 1.0 - col * 0.24 if row == 3 else 1.0
            sink = col * 4 if row == 3 else 0
            bob = col % 2 if row == 0 else 0
            stride = [3, 0, -3, 0][col] if row == 1 else 0
            lunge = [0, 3, 6, 2][col] if row == 2 else 0
            top = 9 + bob + sink
            # a crouched body leaning forward, the head low at the front
            s.poly([(5 + lunge, top + 10), (22 + lunge, top + 4), (26 + lunge, top + 12), (8 + lunge, top + 16)],
                   fade(body, alpha))
            s.disc(24 + lunge, top + 6, 5, fade(body, alpha))
            s.poly([(22 + lunge, top + 1), (25 + lunge, top - 4), (26 + lunge, top + 2)], fade(dark, alpha))  # ear
            s.disc(26 + lunge, top + 5, 1.6, fade(eye, alpha))
            s.disc(26 + lunge, top + 5, 3.5, fade((255, 220, 80, 90), alpha), soft=True)
            s.line(5 + lunge, top + 11, 0 + lunge, top + 6, fade(dark, alpha), 2)  # tail
            if row == 3:
                continue
            for leg, x in enumerate((9, 20)):
                off = stride if leg == 0 else -stride
                s.line(x + lunge, top + 14, x + off + lunge, 30, dark, 2)
                s.line(x + off + lunge, 30, x + off + 2 + lunge, 31, claw, 1)
            if row == 2 and col in (1, 2):
                for k in range(3):  # the claws' swipe
                    s.line(28, top + 2 + k * 4, 31, top + 4 + k * 4, claw)
    return s


def ranger_stun():
    s = Sheet(4, 1, 32, 32)
    cloak, dark, star = (60, 130, 80, 255), (30, 60, 40, 255), (255, 240, 120, 255)
    for col in range(4):
        s.frame(col, 0)
        top = 13
        for y in range(top, 31):  # a slumped cloak
            half = 5 + (y - top) // 2
            s.rect(15 - half, y, 15 + half, y + 1, cloak)
        s.rect(13, top + 3, 20, top + 7, dark)
        s.line(16, top + 5, 18, top + 5, (200, 180, 150, 255))  # a closed eye
        for k in range(3):  # stars going round above the hood
            a = col * math.pi / 6 + k * 2 * math.pi / 3
            x, y = 16 + math.cos(a) * 8, 7 + math.sin(a) * 3
            s.line(x - 1.5, y, x + 1.5, y, star)
            s.line(x, y - 1.5, x, y + 1.5, star)
    return s


def boss_frame():
    s = Sheet(4, 1, 64, 64)
    plate, edge, glow, horn = (150, 150, 170, 255), (70, 70, 95, 255), (255, 90, 60, 255), (235, 225, 200, 255)
    for col in range(4):
        s.frame(col, 0)
        bob = [0, 1, 2, 1][col]
        cx, cy = 32, 32 + bob
        s.disc(cx, cy, 30, (255, 80, 40, 40), soft=True)       # the heat it gives off
        s.ring(cx, cy, 13, 22, edge)                           # the frame round the socket
        s.ring(cx, cy, 14, 21, plate)
        for k in range(8):                                     # rivets
            a = k * math.pi / 4 + col * 0.1
            s.disc(cx + math.cos(a) * 17.5, cy + math.sin(a) * 17.5, 1.5, edge)
        for side in (-1, 1):                                   # horns
            s.poly([(cx + side * 12, cy - 16), (cx + side * 26, cy - 30), (cx + side * 18, cy - 13)], horn)
            s.poly([(cx + side * 20, cy + 4), (cx + side * 31, cy + 10), (cx + side * 21, cy + 12)], plate)  # fins
        for k in range(5):                                     # dripping fire under it
            x = cx - 10 + k * 5
            s.line(x, cy + 22, x + (col + k) % 3 - 1, cy + 27 + (col + k) % 4, glow, 2)
        s.ring(cx, cy, 11, 13, (255, 120, 70, 200))            # the socket's glow
    return s


def boss_head():
    s = Sheet(4, 1, 32, 32)
    bone, dark, fire = (235, 228, 210, 255), (60, 50, 55, 255), (255, 110, 40, 255)
    for col in range(4):
        s.frame(col, 0)
        s.disc(16, 15, 10, bone)
        s.rect(10, 20, 22, 27, bone)                           # the jaw
        for x in range(11, 22, 3):
            s.line(x, 24, x, 27, dark)                         # teeth
        flick = [0, 1, 2, 1][col]
        for ex in (12, 20):
            s.disc(ex, 15, 3, dark)
            s.disc(ex, 15 - flick * 0.5, 1.8 + flick * 0.3, fire)
            s.disc(ex, 14, 4.5, (255, 140, 60, 80), soft=True)
        s.poly([(15, 19), (17, 19), (16, 21)], dark)            # the nose
    return s


def jug_shield():
    s = Sheet(1, 1, 64, 64)
    s.disc(32, 32, 31, (120, 200, 255, 70), soft=True)
    s.ring(32, 32, 27, 31, (150, 220, 255, 170))
    s.disc(22, 20, 6, (230, 250, 255, 120), soft=True)           # the shine
    return s


def warning_light():
    s = Sheet(1, 1, 32, 32)
    s.disc(16, 16, 16, (255, 40, 30, 120), soft=True)
    s.disc(16, 16, 7, (255, 60, 40, 255))
    s.disc(14, 14, 2.5, (255, 200, 180, 255))
    return s


def miniboss_lazer():
    s = Sheet(4, 1, 32, 32)
    shell, dark, lens = (90, 95, 120, 255), (45, 45, 60, 255), (255, 40, 70, 255)
    for col in range(4):
        s.frame(col, 0)
        s.disc(16, 14, 10, shell)
        s.rect(8, 20, 24, 23, dark)
        s.poly([(12, 23), (20, 23), (16, 30)], dark)               # the nozzle, pointing down
        pulse = [2.5, 3.5, 4.5, 3.5][col]
        s.disc(16, 27, pulse + 3, (255, 60, 90, 110), soft=True)
        s.disc(16, 14, 4, lens)
        for side in (-1, 1):
            s.line(16 + side * 10, 12, 16 + side * 15, 8 + (col % 2), dark, 2)  # fins
    return s


def laser_warning():
    s = Sheet(1, 1, 64, 64)
    red, dark = (230, 40, 40, 255), (40, 20, 20, 255)
    s.poly([(32, 3), (61, 58), (3, 58)], dark)
    s.poly([(32, 8), (56, 55), (8, 55)], red)
    s.rect(29, 20, 35, 42, dark)
    s.rect(29, 46, 35, 52, dark)
    return s


def spikes():
    s = Sheet(1, 1, 32, 16)
    steel, dark = (200, 205, 220, 255), (90, 95, 110, 255)
    s.rect(0, 12, 32, 16, dark)
    for k in range(4):
        x = k * 8
        s.poly([(x, 13), (x + 4, 0), (x + 8, 13)], steel)
        s.line(x + 4, 1, x + 6, 12, dark)
    return s


def barrier():
    s = Sheet(1, 1, 32, 32)
    for y in range(32):
        for x in range(32):
            band = 0.5 + 0.5 * math.sin((x + y) * 0.6)
            s.put(x, y, (clamp(120 + 100 * band), 60, clamp(200 + 55 * band), 200))
    s.rect(0, 0, 32, 2, (255, 220, 255, 255))
    s.rect(0, 30, 32, 32, (255, 220, 255, 255))
    return s


# A 5 x 7 pixel font for the banner's word.
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}


def win_pop_up():
    s = Sheet(1, 1, 256, 64)
    gold, dark = (255, 210, 80, 255), (90, 40, 20, 255)
    s.rect(4, 6, 252, 58, (60, 25, 15, 230))
    s.rect(4, 6, 252, 9, gold)
    s.rect(4, 55, 252, 58, gold)
    word, scale = "VICTORY!", 5
    width = len(word) * 6 * scale
    x0 = (256 - width) // 2 + scale // 2
    for i, ch in enumerate(word):
        for gy, bits in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(bits):
                if bit == "1":
                    x, y = x0 + (i * 6 + gx) * scale, 14 + gy * scale
                    s.rect(x + 1, y + 1, x + scale + 1, y + scale + 1, dark)  # the shadow
                    s.rect(x, y, x + scale, y + scale, gold)
    return s


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make in (("EnemyHunter.png", hunter), ("EnemyRangerStun.png", ranger_stun), ("BossOne.png", boss_frame),
                       ("BossHead.png", boss_head), ("JugShield.png", jug_shield), ("WarningLight.png", warning_light),
                       ("MinibossLazer.png", miniboss_lazer), ("LaserWarning.png", laser_warning),
                       ("Spikes.png", spikes), ("Barrier.png", barrier), ("WinPopUp.png", win_pop_up)):
        sheet = make()
        h = len(sheet.img)
        w = len(sheet.img[0])
        write_png(os.path.join(ROOT, name), w, h, sheet.img)
        print("wrote", os.path.join("Sprites", name), w, "x", h)


if __name__ == "__main__":
    main()
