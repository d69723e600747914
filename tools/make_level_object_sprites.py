#!/usr/bin/env python3
"""Draws the sprites of the level objects (platforms, traps, switches and doors,
effects) into Sprites/: DDS where the game names the file with ".dds"
(uncompressed 32-bit BGRA), PNG otherwise. Standard library only. Run from
anywhere: python3 tools/make_level_object_sprites.py

  platformspritesheet.dds  128 x 128  the ground tiles: 4 x 4 of 32 x 32; row 0
                                      grass tops (left end, middle, right end,
                                      single), row 1 earth, row 2 stone, row 3
                                      dark rock
  breakboxspritesheet.dds  160 x 32   a crate breaking: 5 x 1 frames, 0 whole
                                      to 4 broken planks
  Fireball.dds             192 x 32   a fireball: 6 x 1 frames of a flickering flame
  FireTrap.dds             640 x 32   a flame trap firing down (an upward one is
                                      drawn flipped): 20 x 1 frames; 0 the cold
                                      nozzle, 1 to 16 the fire building, 17 and
                                      18 the ready flames, 19 the burst
  TrapFlame.png            32 x 64    the flame a trap shoots
  lightgateongreen.dds, lightgateonblue.dds, lightgateonred.dds
                           32 x 96    a closed light gate of each colour
  lightgateoff.dds         32 x 96    an open gate: the empty frame
  switchgreenon.dds, switchblueon.dds, switchredon.dds
                           32 x 32    a switch of each colour, not yet struck
  switchoff.dds            32 x 32    a used switch
  TransitDoor.dds          128 x 48   an exit door: 4 x 1 frames of an open,
                                      lit doorway
  TransitDoorAlt.dds       128 x 48   a door that opens: 4 x 1 frames, closed
                                      to open
  TransitDoorClose.dds     128 x 48   an entrance door, shut: 4 x 1 frames
  MovingPlatform.png       64 x 16    a riveted metal platform
  OneWayPlatform.png       64 x 16    thin planks on brackets
  SpringPlatform.png       32 x 32    a coiled spring under a plate
  WeightedPlatform.png     64 x 16    a heavy slab hung on chains
  TemporaryBlock.png       32 x 32    a crystal block
  Piston.png               32 x 64    a piston head on its rod
  Turret.png               32 x 32    a turret's dome with four muzzles
  Lava.png                 64 x 32    a pool of lava
  SecretTile.png           128 x 32   a cover tile: 4 x 1 frames, a slow shimmer
  LiftBack.png             64 x 64    the lift's back wall
  ChunkPiece.png           8 x 8      one piece of stone debris
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import blank, clamp, write_png  # noqa: E402  (the one PNG writer of our tools)
from make_player_sprites import write_dds  # noqa: E402  (the one DDS writer)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = c


def disc(img, cx, cy, r, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if 0 <= y < len(img) and 0 <= x < len(img[0]) and math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                img[y][x] = c


def shade(c, k):
    return (clamp(c[0] * k), clamp(c[1] * k), clamp(c[2] * k), c[3])


def noisy(img, x0, y0, x1, y1, base, seed, amount=14):
    rng = random.Random(seed)
    for y in range(y0, y1):
        for x in range(x0, x1):
            n = rng.randint(-amount, amount)
            img[y][x] = (clamp(base[0] + n), clamp(base[1] + n), clamp(base[2] + n), 255)


def flame(img, ox, oy, w, h, height, seed, core=(255, 240, 150)):
    """A flame `height` (0..1) of the box (w x h) rising from its bottom edge."""
    rng = random.Random(seed)
    top = h * (1.0 - height)
    for y in range(h):
        for x in range(w):
            if y < top:
                continue
            t = (y - top) / max(1.0, h - top)  # 0 at the tip, 1 at the base
            half = (w * 0.45) * (0.25 + 0.75 * math.sqrt(t)) + rng.uniform(-1.0, 1.0)
            d = abs(x + 0.5 - w / 2) / max(half, 0.5)
            if d > 1.0:
                continue
            heat = (1.0 - d) * (0.4 + 0.6 * t)
            r = 255
            g = clamp(60 + 190 * heat)
            b = clamp(20 + 130 * max(0.0, heat - 0.5) * 2)
            if heat > 0.75:
                r, g, b = core
            img[oy + y][ox + x] = (r, g, b, clamp(200 + 55 * (1 - d)))


# --- platforms -----------------------------------------------------------

def ground_sheet():
    img = blank(128, 128)
    earth, stone, rock, grass = (120, 84, 52), (112, 112, 120), (58, 52, 62), (70, 160, 60)
    for row, base in enumerate((earth, earth, stone, rock)):
        for col in range(4):
            ox, oy = col * 32, row * 32
            noisy(img, ox, oy, ox + 32, oy + 32, base, 100 + row * 4 + col)
            if row == 2:  # stone courses
                for y in (oy + 15, oy + 31):
                    rect(img, ox, y, ox + 32, y + 1, shade(stone + (255,), 0.6))
                rect(img, ox + (8 if col % 2 else 24), oy, ox + (9 if col % 2 else 25), oy + 15, shade(stone + (255,), 0.6))
            if row == 0:  # grass on top, ends rounded off
                left, right = col in (0, 3), col in (2, 3)
                for x in range(32):
                    depth = 7 + (x * 7 + col * 3) % 3
                    if (left and x < 3) or (right and x > 28):
                        depth -= 3
                    rect(img, ox + x, oy, ox + x + 1, oy + depth, shade(grass + (255,), 0.85 + 0.15 * ((x // 3) % 2)))
                if left:
                    rect(img, ox, oy, ox + 2, oy + 32, shade(earth + (255,), 0.6))
                if right:
                    rect(img, ox + 30, oy, ox + 32, oy + 32, shade(earth + (255,), 0.6))
    return img


def break_box_sheet():
    img = blank(160, 32)
    wood, dark = (168, 112, 56, 255), (92, 58, 28, 255)
    for f in range(5):
        ox = f * 32
        if f < 4:
            rect(img, ox + 2, 2, ox + 30, 30, dark)
            rect(img, ox + 4, 4, ox + 28, 28, wood)
            for i in range(24):  # the cross brace
                rect(img, ox + 4 + i, 4 + i, ox + 6 + i, 6 + i, dark)
            for k in range(f):  # cracks spread frame by frame
                x = ox + 8 + k * 6
                for y in range(4, 28, 2):
                    img[y][x + (y // 4) % 2] = (40, 24, 12, 255)
        else:  # broken: planks lying on the ground
            for k, (x0, w) in enumerate(((2, 12), (12, 10), (20, 10))):
                rect(img, ox + x0, 24 + (k % 2) * 2, ox + x0 + w, 28 + (k % 2) * 2, wood)
                rect(img, ox + x0, 28 + (k % 2) * 2, ox + x0 + w, 29 + (k % 2) * 2, dark)
    return img


def metal_platform():
    img = blank(64, 16)
    noisy(img, 0, 0, 64, 16, (130, 138, 150), 3, 8)
    rect(img, 0, 0, 64, 2, (190, 198, 210, 255))
    rect(img, 0, 14, 64, 16, (70, 74, 84, 255))
    for x in range(4, 64, 12):
        disc(img, x + 0.5, 8, 1.6, (80, 84, 96, 255))
    return img


def one_way_platform():
    img = blank(64, 16)
    wood = (170, 120, 70)
    noisy(img, 0, 0, 64, 5, wood, 5, 10)
    for x in range(0, 64, 16):
        rect(img, x, 0, x + 1, 5, (90, 60, 30, 255))
    for x in (8, 40):  # brackets
        for i in range(10):
            rect(img, x + i, 5 + i, x + i + 3, 6 + i, (80, 80, 90, 255))
    return img


def spring_platform():
    img = blank(32, 32)
    rect(img, 2, 2, 30, 8, (200, 60, 60, 255))
    rect(img, 2, 2, 30, 3, (250, 140, 140, 255))
    for k in range(5):
        y = 10 + k * 4
        rect(img, 7, y, 25, y + 2, (190, 190, 200, 255))
        rect(img, 7 if k % 2 else 23, y + 2, 9 if k % 2 else 25, y + 4, (150, 150, 160, 255))
    rect(img, 4, 29, 28, 32, (70, 70, 80, 255))
    return img


def weighted_platform():
    img = blank(64, 16)
    noisy(img, 0, 4, 64, 16, (96, 90, 104), 9, 10)
    rect(img, 0, 4, 64, 6, (150, 144, 160, 255))
    for x in (10, 52):  # chain links above
        for y in range(0, 4, 2):
            rect(img, x, y, x + 2, y + 1, (180, 180, 190, 255))
    return img


def temporary_block():
    img = blank(32, 32)
    for y in range(32):
        for x in range(32):
            d = abs(x - 15.5) + abs(y - 15.5)
            if d < 17:
                k = 1.0 - d / 20
                img[y][x] = (clamp(90 * k + 60), clamp(180 * k + 50), clamp(255 * k), 235)
    for i in range(6, 26):
        img[i][i] = (230, 250, 255, 255)
    return img


def lift_back():
    img = blank(64, 64)
    noisy(img, 0, 0, 64, 64, (70, 66, 76), 21, 8)
    for x in (0, 62):
        rect(img, x, 0, x + 2, 64, (40, 38, 44, 255))
    for y in range(6, 64, 14):
        rect(img, 4, y, 60, y + 2, (100, 96, 110, 255))
    return img


# --- hazards -------------------------------------------------------------

def fireball_sheet():
    img = blank(192, 32)
    for f in range(6):
        flame(img, f * 32 + 4, 2, 24, 28, 0.75 + 0.2 * math.sin(f / 6 * 2 * math.pi), 40 + f)
        disc(img, f * 32 + 16, 22, 7, (255, 200, 90, 255))
        disc(img, f * 32 + 16, 22, 4, (255, 245, 190, 255))
    return img


def fire_trap_sheet():
    img = blank(640, 32)
    for f in range(20):
        ox = f * 32
        if f == 0:
            height = 0.0
        elif f <= 16:
            height = 0.1 + 0.35 * f / 16  # the fire builds
        elif f <= 18:
            height = 0.5 + 0.05 * (f - 17)  # ready, flickering
        else:
            height = 0.95  # the burst
        if height > 0:
            flame(img, ox + 6, 0, 20, 24, height, 70 + f)
        # the nozzle at the bottom of the frame
        rect(img, ox + 8, 24, ox + 24, 32, (70, 70, 80, 255))
        rect(img, ox + 10, 22, ox + 22, 25, (110, 110, 120, 255))
        rect(img, ox + 13, 22, ox + 19, 24, (30, 20, 20, 255) if f == 0 else (255, 140, 40, 255))
    # Drawn nozzle up, firing down: an upward trap flips its sprite.
    return img[::-1]


def trap_flame():
    img = blank(32, 64)
    flame(img, 2, 0, 28, 64, 1.0, 99)
    return img


def piston():
    img = blank(32, 64)
    rect(img, 12, 0, 20, 44, (150, 150, 160, 255))
    rect(img, 13, 0, 15, 44, (200, 200, 210, 255))
    rect(img, 2, 44, 30, 64, (90, 90, 100, 255))
    rect(img, 2, 44, 30, 47, (160, 160, 170, 255))
    for x in range(4, 30, 6):  # teeth on the face
        rect(img, x, 60, x + 3, 64, (60, 60, 66, 255))
    return img


def turret():
    img = blank(32, 32)
    for d in ((16, 2, 4, 8), (16, 22, 4, 8), (2, 12, 8, 4), (22, 12, 8, 4)):
        rect(img, d[0] - (2 if d[2] == 4 else 0), d[1], d[0] - (2 if d[2] == 4 else 0) + d[2], d[1] + d[3], (60, 60, 70, 255))
    disc(img, 16, 16, 9, (120, 60, 60, 255))
    disc(img, 14, 14, 4, (220, 120, 110, 255))
    return img


def lava():
    img = blank(64, 32)
    rng = random.Random(13)
    for y in range(32):
        for x in range(64):
            wave = math.sin(x / 6.0 + y / 5.0) * 0.5 + 0.5
            t = y / 31
            r = 255
            g = clamp(60 + 140 * wave * (1 - t) + rng.randint(-10, 10))
            b = clamp(10 + 30 * wave * (1 - t))
            img[y][x] = (r if t < 0.8 else clamp(200 - 60 * (t - 0.8) * 5), g, b, 255)
    return img


# --- switches, gates, doors ----------------------------------------------

COLOURS = {"green": (60, 220, 90), "blue": (70, 140, 255), "red": (240, 60, 60)}


def gate(colour):
    img = blank(32, 96)
    post = (80, 80, 92, 255)
    rect(img, 0, 0, 32, 6, post)
    rect(img, 0, 90, 32, 96, post)
    if colour:
        for y in range(6, 90):
            for x in range(6, 26):
                k = 0.55 + 0.45 * math.sin(y / 4.0 + x / 9.0) ** 2
                glow = 1.0 - abs(x - 15.5) / 12
                img[y][x] = (clamp(colour[0] * k * glow + 40), clamp(colour[1] * k * glow + 40),
                             clamp(colour[2] * k * glow + 40), clamp(150 + 100 * glow))
    for x in (2, 28):
        rect(img, x, 6, x + 2, 90, post)
    return img


def switch(colour):
    img = blank(32, 32)
    rect(img, 4, 22, 28, 32, (70, 70, 80, 255))
    rect(img, 4, 22, 28, 24, (120, 120, 130, 255))
    disc(img, 16, 14, 8, (40, 40, 46, 255))
    if colour:
        disc(img, 16, 14, 6, colour + (255,))
        disc(img, 14, 12, 2, (255, 255, 255, 255))
    else:
        disc(img, 16, 14, 6, (90, 90, 96, 255))
    return img


def transit_door(kind):
    """kind: "exit" (open and lit), "opening" (closed to open), "shut"."""
    img = blank(128, 48)
    frame_c, wood, dark, light = (70, 60, 50, 255), (140, 90, 40, 255), (20, 15, 10, 255), (255, 230, 150, 255)
    for i in range(4):
        ox = i * 32
        rect(img, ox + 3, 2, ox + 29, 48, frame_c)
        rect(img, ox + 6, 6, ox + 26, 48, dark)
        if kind == "exit":
            for y in range(6, 48):  # a warm glow through the open doorway
                k = 0.5 + 0.5 * math.sin(y / 6.0 + i)
                rect(img, ox + 8, y, ox + 24, y + 1, shade(light, 0.6 + 0.4 * k))
            rect(img, ox + 6, 6, ox + 9, 48, wood)
        elif kind == "opening":
            leaf = 20 - 6 * i if i < 3 else 2
            rect(img, ox + 6 + (20 - leaf), 6, ox + 26, 48, wood)
            rect(img, ox + 8 + (20 - leaf), 26, ox + 10 + (20 - leaf), 29, (220, 200, 80, 255))
        else:
            rect(img, ox + 6, 6, ox + 26, 48, wood)
            for y in (14, 30):  # iron bands
                rect(img, ox + 6, y, ox + 26, y + 3, (60, 60, 66, 255))
    return img


def secret_tile():
    img = blank(128, 32)
    for f in range(4):
        noisy(img, f * 32, 0, f * 32 + 32, 32, (58, 52, 62), 200, 10)
        for y in range(32):
            x = f * 32 + (y + f * 8) % 32
            img[y][x] = (90, 84, 100, 255)
    return img


def chunk_piece():
    img = blank(8, 8)
    noisy(img, 1, 1, 7, 7, (120, 104, 92), 31, 20)
    return img


def main():
    os.makedirs(ROOT, exist_ok=True)
    sprites = {
        "platformspritesheet.dds": ground_sheet(),
        "breakboxspritesheet.dds": break_box_sheet(),
        "Fireball.dds": fireball_sheet(),
        "FireTrap.dds": fire_trap_sheet(),
        "TrapFlame.png": trap_flame(),
        "lightgateongreen.dds": gate(COLOURS["green"]),
        "lightgateonblue.dds": gate(COLOURS["blue"]),
        "lightgateonred.dds": gate(COLOURS["red"]),
        "lightgateoff.dds": gate(None),
        "switchgreenon.dds": switch(COLOURS["green"]),
        "switchblueon.dds": switch(COLOURS["blue"]),
        "switchredon.dds": switch(COLOURS["red"]),
        "switchoff.dds": switch(None),
        "TransitDoor.dds": transit_door("exit"),
        "TransitDoorAlt.dds": transit_door("opening"),
        "TransitDoorClose.dds": transit_door("shut"),
        "MovingPlatform.png": metal_platform(),
        "OneWayPlatform.png": one_way_platform(),
        "SpringPlatform.png": spring_platform(),
        "WeightedPlatform.png": weighted_platform(),
        "TemporaryBlock.png": temporary_block(),
        "Piston.png": piston(),
        "Turret.png": turret(),
        "Lava.png": lava(),
        "SecretTile.png": secret_tile(),
        "LiftBack.png": lift_back(),
        "ChunkPiece.png": chunk_piece(),
    }
    for name, img in sprites.items():
        path = os.path.join(ROOT, name)
        if name.endswith(".dds"):
            write_dds(path, len(img[0]), len(img), img)
        else:
            write_png(path, len(img[0]), len(img), img)
    print("make_level_object_sprites: %d sprites written" % len(sprites))


if __name__ == "__main__":
    main()
