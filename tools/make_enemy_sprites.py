#!/usr/bin/env python3
"""Draws the enemy sprites and writes them as PNG into Sprites/. Standard
library only. Every walker faces right in its frames (the way its facing sign
points when its x scale is positive).

Run from anywhere: python3 tools/make_enemy_sprites.py
  EnemyRanger.png  128 x 160  4 x 5 frames of 32 x 32: a hooded caster with
                              a glowing orb; rows idle, move, hunt, retreat,
                              death (crumbling)
  EnemyMelee.png   128 x 160  4 x 5 frames: a horned brute with a club; rows
                              idle, hunt (one ready stance), hurt, attack (the
                              swing, played once), death
  EnemyTurret.png  128 x 32   4 frames of a cannon on a block, its lamp blinking
  EnemySentry.png  128 x 32   4 frames of a spiked sentry with a pulsing eye:
                              the look of the states named "AITurretIdle"
                              (spikes, laser spawners, teleporting hunters)
  EnemyPoof.png    128 x 32   4 frames of the smoke an enemy leaves when it dies
  PathNode.png     16 x 16    the path-node marker the editor shows
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png, blank, clamp  # noqa: E402  (the one PNG writer of our tools, and its helpers)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")
F = 32  # frame size


def put(img, x, y, c):
    if 0 <= y < len(img) and 0 <= x < len(img[0]):
        img[y][x] = c


def rect(img, ox, oy, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(F, y1)):
        for x in range(max(0, x0), min(F, x1)):
            put(img, ox + x, oy + y, c)


def disc(img, ox, oy, cx, cy, r, c, soft=False):
    for y in range(F):
        for x in range(F):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d < r:
                if soft:
                    a = c[3] * (1.0 - d / r)
                    put(img, ox + x, oy + y, (c[0], c[1], c[2], clamp(a)))
                else:
                    put(img, ox + x, oy + y, c)


def fade(c, t):
    """The colour with its alpha scaled by t (0..1)."""
    return (c[0], c[1], c[2], clamp(c[3] * t))


def ranger():
    img = blank(F * 4, F * 5)
    cloak, dark, skin, orb = (60, 130, 80, 255), (30, 60, 40, 255), (200, 180, 150, 255), (150, 240, 255, 255)
    for row in range(5):
        for col in range(4):
            ox, oy = col * F, row * F
            bob = col % 2 if row in (0, 2) else 0
            stride = [0, 3, 0, -3][col] if row in (1, 3) else 0
            lean = 2 if row == 3 else 0
            sink = col * 5 if row == 4 else 0  # death: the body sinks away
            alpha = 1.0 - col * 0.22 if row == 4 else 1.0
            top = 5 + bob + sink
            # hood and cloak
            for y in range(top, min(F, top + 22)):
                half = 4 + (y - top) // 3
                rect(img, ox, oy, 15 - half + lean, y, 15 + half + lean, y + 1, fade(cloak, alpha))
            rect(img, ox, oy, 14 + lean, top + 3, 21 + lean, top + 7, fade(dark, alpha))     # face shadow
            rect(img, ox, oy, 18 + lean, top + 4, 20 + lean, top + 6, fade(skin, alpha))     # eye, facing right
            if row != 4:
                rect(img, ox, oy, 11 + stride, top + 22, 14 + stride, 30, dark)              # legs
                rect(img, ox, oy, 17 - stride, top + 22, 20 - stride, 30, dark)
                glow = 3.5 + (1.5 if row == 2 and col % 2 else 0.5 * (col % 2))
                disc(img, ox, oy, 25 + lean, top + 12, glow + 2, (120, 220, 255, 120), soft=True)
                disc(img, ox, oy, 25 + lean, top + 12, glow, orb)                           # the orb it throws
    return F * 4, F * 5, img


def melee():
    img = blank(F * 4, F * 5)
    hide, dark, horn, club = (150, 80, 60, 255), (80, 40, 30, 255), (230, 220, 190, 255), (120, 90, 60, 255)
    hurt = (255, 170, 170, 255)
    for row in range(5):
        for col in range(4):
            ox, oy = col * F, row * F
            if row == 1 and col > 0:
                continue  # the ready stance is one frame
            body = hurt if row == 2 and col % 2 == 0 else hide
            bob = col % 2 if row == 0 else 0
            knock = -2 if row == 2 else 0
            sink = col * 5 if row == 4 else 0
            alpha = 1.0 - col * 0.22 if row == 4 else 1.0
            top = 6 + bob + sink
            rect(img, ox, oy, 9 + knock, top + 6, 23 + knock, top + 19, fade(body, alpha))     # torso
            rect(img, ox, oy, 12 + knock, top, 21 + knock, top + 7, fade(body, alpha))         # head
            rect(img, ox, oy, 11 + knock, top - 3, 13 + knock, top + 1, fade(horn, alpha))     # horns
            rect(img, ox, oy, 20 + knock, top - 3, 22 + knock, top + 1, fade(horn, alpha))
            rect(img, ox, oy, 18 + knock, top + 2, 20 + knock, top + 4, fade((255, 230, 60, 255), alpha))  # eye
            if row == 4:
                continue
            rect(img, ox, oy, 10, top + 19, 14, 30, dark)                                     # legs
            rect(img, ox, oy, 18, top + 19, 22, 30, dark)
            # the club: raised, then swung forward and down over the attack row
            angle = [-100, -40, 20, 60][col] if row == 3 else (-70 if row == 1 else -110)
            a = math.radians(angle)
            for t in range(14):
                x = 22 + knock + math.cos(a) * t
                y = top + 10 + math.sin(a) * t
                for w in (-1, 0, 1):
                    put(img, ox + int(x), oy + int(y + w), club if t < 10 else dark)
            if row == 3 and col >= 2:
                for k in range(6):  # the swing's streak
                    put(img, ox + 26 + k % 3, oy + top + 6 + k * 2, (255, 240, 200, 180))
    return F * 4, F * 5, img


def turret():
    img = blank(F * 4, F)
    metal, dark, lamp = (120, 130, 150, 255), (60, 64, 80, 255), (255, 60, 40, 255)
    for col in range(4):
        ox = col * F
        rect(img, ox, 0, 15, 13, 30, 18, dark)       # barrel, to the right
        rect(img, ox, 0, 28, 12, 31, 19, dark)
        disc(img, ox, 0, 14, 18, 7, (170, 180, 200, 255))  # dome
        rect(img, ox, 0, 5, 18, 25, 31, metal)       # block
        rect(img, ox, 0, 5, 28, 25, 31, dark)
        if col % 2 == 0:
            disc(img, ox, 0, 11, 24, 2.5, lamp)
    return F * 4, F, img


def sentry():
    img = blank(F * 4, F)
    shell, spike, eye = (90, 90, 110, 255), (200, 200, 215, 255), (255, 40, 60, 255)
    for col in range(4):
        ox = col * F
        for k in range(8):  # spikes all round
            a = k * math.pi / 4
            for t in range(9, 15):
                put(img, ox + int(16 + math.cos(a) * t), int(16 + math.sin(a) * t), spike)
        disc(img, ox, 0, 16, 16, 9.5, shell)
        pulse = 3.0 + [0, 1, 2, 1][col]
        disc(img, ox, 0, 16, 16, pulse + 2, (255, 80, 90, 110), soft=True)
        disc(img, ox, 0, 16, 16, pulse, eye)
    return F * 4, F, img


def poof():
    img = blank(F * 4, F)
    for col in range(4):
        ox = col * F
        for k in range(6):
            a = k * math.pi / 3 + col * 0.3
            r = 4 + col * 3
            disc(img, ox, 0, 16 + math.cos(a) * r, 16 + math.sin(a) * r, 5 + col, (200, 190, 210, clamp(230 - col * 55)), soft=True)
        disc(img, ox, 0, 16, 16, 6 - col, (255, 240, 220, clamp(255 - col * 70)), soft=True)
    return F * 4, F, img


def path_node():
    img = blank(16, 16)
    for y in range(16):
        for x in range(16):
            if abs(x - 7.5) + abs(y - 7.5) < 7:
                img[y][x] = (80, 200, 255, 200)
    return 16, 16, img


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, make in (("EnemyRanger.png", ranger), ("EnemyMelee.png", melee), ("EnemyTurret.png", turret),
                       ("EnemySentry.png", sentry), ("EnemyPoof.png", poof), ("PathNode.png", path_node)):
        w, h, img = make()
        write_png(os.path.join(ROOT, name), w, h, img)
        print("wrote", os.path.join("Sprites", name), w, "x", h)


if __name__ == "__main__":
    main()
