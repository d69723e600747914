#!/usr/bin/env python3
"""Draws the skill sprites and icons and writes them into Sprites/: PNG for
most, uncompressed 32-bit DDS (BGRA, no mipmaps) for the three sheets the
skill code names with ".dds". Standard library only.

Run from anywhere: python3 tools/make_skill_sprites.py
  SlamNew.dds        192 x 32  6 frames of the knight's ground slam: crouch,
                               the held dive pose, the strike, dust settling
  uilocked.dds       32 x 32   a locked skill: a padlock on a dark plate
  uidash3charge.dds  32 x 32   the dash icon: a chevron and three charge pips
  DashLock.png       32 x 32   the dash blocked while time is slowed: a
                               chevron under a red bar and a small clock
  SlamFrame.png      64 x 32   the slam's shock ring under the held pose
  HadoukenHit.png    128 x 32  4 frames of a fire burst spreading out
  SkillOrb.png       32 x 32   a skill pickup's glowing rune orb
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def write_png(path, pixels):
    """pixels: list of rows of (r, g, b, a); row 0 is the top."""
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        out = struct.pack(">I", len(data)) + kind + data
        return out + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    write_atomic(path, png)


def write_dds(path, pixels):
    """An uncompressed 32-bit DDS: the 128-byte header, then B, G, R, A rows
    from the top."""
    height, width = len(pixels), len(pixels[0])
    DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PITCH, DDSD_PIXELFORMAT = 0x1, 0x2, 0x4, 0x8, 0x1000
    DDPF_ALPHAPIXELS, DDPF_RGB = 0x1, 0x40
    DDSCAPS_TEXTURE = 0x1000
    pixel_format = struct.pack("<8I", 32, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32,
                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header = struct.pack("<7I", 124, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT,
                         height, width, width * 4, 0, 0)
    header += b"\0" * 44 + pixel_format + struct.pack("<5I", DDSCAPS_TEXTURE, 0, 0, 0, 0)
    assert len(header) == 124
    body = bytearray()
    for row in pixels:
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    write_atomic(path, b"DDS " + header + bytes(body))


def blank(w, h):
    return [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]


def clamp(v):
    return max(0, min(255, int(round(v))))


def put(img, x, y, colour, alpha=255):
    h, w = len(img), len(img[0])
    if 0 <= x < w and 0 <= y < h and alpha > 0:
        r0, g0, b0, a0 = img[y][x]
        a = alpha / 255.0
        out_a = a + a0 / 255.0 * (1 - a)
        if out_a <= 0:
            return
        mixed = [(colour[i] * a + (r0, g0, b0)[i] * a0 / 255.0 * (1 - a)) / out_a for i in range(3)]
        img[y][x] = (clamp(mixed[0]), clamp(mixed[1]), clamp(mixed[2]), clamp(out_a * 255))


def rect(img, x0, y0, x1, y1, colour, alpha=255):
    for y in range(y0, y1):
        for x in range(x0, x1):
            put(img, x, y, colour, alpha)


def disc(img, cx, cy, radius, colour, soft=1.0):
    for y in range(int(cy - radius - 2), int(cy + radius + 3)):
        for x in range(int(cx - radius - 2), int(cx + radius + 3)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= radius:
                put(img, x, y, colour, 255 * min(1.0, (radius - d) / soft + 0.35))


def ring(img, cx, cy, radius, width, colour, alpha=255, squash=1.0):
    for y in range(len(img)):
        for x in range(len(img[0])):
            d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) / squash)
            t = 1.0 - abs(d - radius) / width
            if t > 0:
                put(img, x, y, colour, alpha * t)


STEEL = (170, 180, 200)
DARK_STEEL = (90, 96, 120)
CAPE = (150, 30, 45)
SKIN = (230, 190, 160)
DUST = (190, 170, 140)


def knight(img, ox, oy, crouch, dive, lean):
    """A small knight in a 32 x 32 cell: crouch lowers the body, dive tucks
    the legs and points the sword down, lean tips the body forward."""
    base = oy + 29
    hip = base - 10 + crouch
    shoulder = hip - 8
    head = shoulder - 4
    cx = ox + 16 + lean
    # cape behind
    rect(img, cx - 6, shoulder, cx - 3, hip + 2, CAPE)
    # legs
    if dive:
        rect(img, cx - 4, hip, cx + 4, hip + 4, DARK_STEEL)
    else:
        rect(img, cx - 4, hip, cx - 1, base, DARK_STEEL)
        rect(img, cx + 1, hip, cx + 4, base, DARK_STEEL)
    # body and helmet
    rect(img, cx - 4, shoulder, cx + 4, hip, STEEL)
    disc(img, cx, head, 3.5, STEEL)
    rect(img, cx - 1, head - 1, cx + 3, head + 1, (40, 40, 60))
    # sword: down along the front while diving, held high otherwise
    if dive:
        rect(img, cx + 4, shoulder + 2, cx + 6, min(oy + 32, base + 2), (225, 230, 240))
        rect(img, cx + 2, shoulder + 1, cx + 8, shoulder + 3, (200, 160, 60))
    else:
        rect(img, cx + 4, shoulder - 7, cx + 6, shoulder + 2, (225, 230, 240))
        rect(img, cx + 2, shoulder + 1, cx + 8, shoulder + 3, (200, 160, 60))


def slam_sheet():
    img = blank(192, 32)
    poses = [(2, False, 0), (4, True, 1), (5, True, 1), (7, True, 0), (6, False, 0), (3, False, 0)]
    for i, (crouch, dive, lean) in enumerate(poses):
        ox = i * 32
        knight(img, ox, 0, crouch, dive, lean)
        if i >= 3:  # dust thrown up by the strike, settling
            spread = 6 + (i - 3) * 4
            fade = 230 - (i - 3) * 70
            for k in range(-2, 3):
                disc_x = ox + 16 + k * spread / 2.0
                for y in range(28, 32):
                    for x in range(int(disc_x - 3), int(disc_x + 3)):
                        if ox <= x < ox + 32:
                            put(img, x, y, DUST, fade * (1 - abs(x - disc_x) / 3.0))
    return img


def plate(img, colour):
    for y in range(32):
        for x in range(32):
            edge = min(x, y, 31 - x, 31 - y)
            if edge >= 1:
                put(img, x, y, colour, 230)
            if edge in (1, 2):
                put(img, x, y, (200, 200, 220), 120)


def locked_icon():
    img = blank(32, 32)
    plate(img, (30, 30, 42))
    ring(img, 16, 13, 5.5, 1.6, (200, 200, 210))
    rect(img, 9, 14, 23, 25, (210, 170, 60))
    rect(img, 15, 17, 17, 22, (60, 40, 20))
    return img


def chevron(img, x0, y0, colour, size=8):
    for k in range(size):
        for t in range(3):
            put(img, x0 + k + t, y0 + k, colour)
            put(img, x0 + k + t, y0 + 2 * size - k, colour)


def dash_icon():
    img = blank(32, 32)
    plate(img, (20, 34, 60))
    chevron(img, 6, 5, (120, 220, 255), 7)
    chevron(img, 14, 5, (200, 245, 255), 7)
    for i in range(3):
        disc(img, 9 + i * 7, 26, 2.2, (255, 220, 90))
    return img


def dash_lock_icon():
    img = blank(32, 32)
    chevron(img, 5, 6, (120, 200, 235), 7)
    chevron(img, 13, 6, (170, 220, 245), 7)
    for k in range(-1, 2):
        for x in range(3, 29):
            put(img, x, 33 - x + k, (230, 50, 50))
    ring(img, 24, 24, 5, 1.2, (240, 240, 250))
    rect(img, 24, 20, 25, 25, (240, 240, 250))
    rect(img, 24, 24, 27, 25, (240, 240, 250))
    return img


def slam_frame():
    img = blank(64, 32)
    ring(img, 32, 24, 22, 3.5, (255, 240, 200), 220, squash=0.3)
    ring(img, 32, 24, 14, 2.5, (255, 200, 120), 180, squash=0.3)
    return img


def hadouken_hit():
    img = blank(128, 32)
    for f in range(4):
        cx, cy = f * 32 + 16, 16
        radius = 5 + f * 3
        disc(img, cx, cy, radius, (255, 120 + f * 20, 30), soft=3.0)
        disc(img, cx, cy, max(2, radius - 4 - f), (255, 240, 170), soft=2.0)
        for k in range(8):
            a = k * math.pi / 4 + f * 0.3
            for s in range(int(radius), int(radius + 4 + f)):
                put(img, int(cx + math.cos(a) * s), int(cy + math.sin(a) * s), (255, 170, 60), 200 - f * 40)
    return img


def skill_orb():
    img = blank(32, 32)
    disc(img, 16, 16, 12, (60, 140, 255), soft=5.0)
    disc(img, 16, 16, 7, (190, 230, 255), soft=3.0)
    ring(img, 16, 16, 13, 1.2, (220, 240, 255), 200)
    return img


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_dds(os.path.join(ROOT, "SlamNew.dds"), slam_sheet())
    write_dds(os.path.join(ROOT, "uilocked.dds"), locked_icon())
    write_dds(os.path.join(ROOT, "uidash3charge.dds"), dash_icon())
    write_png(os.path.join(ROOT, "DashLock.png"), dash_lock_icon())
    write_png(os.path.join(ROOT, "SlamFrame.png"), slam_frame())
    write_png(os.path.join(ROOT, "HadoukenHit.png"), hadouken_hit())
    write_png(os.path.join(ROOT, "SkillOrb.png"), skill_orb())


if __name__ == "__main__":
    main()
