#!/usr/bin/env python3
"""Draws the sprites of the title menu and the pause menu and writes them as PNG
into Sprites/. Text is drawn into the images with a 5 x 7 block font.

Standard library only. Run from anywhere: python3 tools/make_menu_sprites.py
(--lines prints the help pages' text instead; --out DIR writes elsewhere).
The key names on the help pages come from Resources/Settings/InputManager.txt.
  MenuButton.png     8 columns of 192 x 128: the title menu's choices, one
                     column per cursor value (1 start, 2 how to play, 3 credits,
                     4 quit; 6 and 7 the quit confirmation's yes and no; 0 and 5
                     nothing chosen). Up adds to the cursor, so the list is
                     read from the bottom: start lowest, quit on top.
  MenuLogoQarvel.png 256 x 144  the first splash logo (opaque, fills the view)
  MenuLogoKorvo.png  256 x 144  the second splash logo
  HowToPlay.png      480 x 270  the keys, for the title menu and the pause menu
  Credits.png        480 x 270  the credits panel (its footer names the back key)
  PauseMenu.png      256 x 256  the pause panel with its heading
  PauseShadow.png    8 x 8      the dark veil over the paused game
  PauseButtons.png   256 x 256  resume, how to play, quit at the marker's rows
  PauseQuit.png      256 x 256  the quit question with its two answers
  PauseSelection.png 32 x 32    the marker
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png  # noqa: E402  (the one PNG writer of our tools)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Sprites")


def blank(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1)):
        row = img[y]
        for x in range(max(0, x0), min(len(row), x1)):
            row[x] = c


def frame(img, x0, y0, x1, y1, c, width=2):
    rect(img, x0, y0, x1, y0 + width, c)
    rect(img, x0, y1 - width, x1, y1, c)
    rect(img, x0, y0, x0 + width, y1, c)
    rect(img, x1 - width, y0, x1, y1, c)


FONT = {  # 5 x 7 block letters, one string per row
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["01110", "10000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00001", "01110"],
    " ": ["00000"] * 7,
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    ">": ["01000", "00100", "00010", "00001", "00010", "00100", "01000"],
    "<": ["00010", "00100", "01000", "10000", "01000", "00100", "00010"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
}


def text_width(text, cell):
    return len(text) * 6 * cell - cell


def text(img, s, x, y, cell, colour, shadow=None):
    """Draws s with its top-left at (x, y); cell pixels per font dot."""
    if shadow:
        text(img, s, x + cell // 2 + 1, y + cell // 2 + 1, cell, shadow)
    for i, ch in enumerate(s.upper()):
        glyph = FONT[ch]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "1":
                    gx = x + (i * 6 + col) * cell
                    rect(img, gx, y + row * cell, gx + cell, y + (row + 1) * cell, colour)


def centred(img, s, y, cell, colour, shadow=None):
    w = len(img[0])
    text(img, s, (w - text_width(s, cell)) // 2, y, cell, colour, shadow)


GOLD = (250, 206, 110, 255)
PALE = (214, 206, 226, 255)
DIM = (128, 120, 146, 255)
SHADOW = (10, 6, 16, 255)
INK = (28, 20, 40, 255)


def vertical_gradient(img, top, bottom):
    h = len(img)
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        for x in range(len(img[y])):
            img[y][x] = c


# --- the title menu ----------------------------------------------------------

MENU_W, MENU_H = 192, 128
CHOICES = ["START", "HOW TO PLAY", "CREDITS", "QUIT"]  # cursor 1..4


def menu_column(cursor):
    img = blank(MENU_W, MENU_H)
    # A dark plate with soft edges behind the words.
    for y in range(MENU_H):
        for x in range(MENU_W):
            edge = min(x, MENU_W - 1 - x, y, MENU_H - 1 - y)
            img[y][x] = (16, 10, 26, int(190 * min(1.0, edge / 10.0)))
    cell = 2
    if cursor in (6, 7):
        centred(img, "QUIT THE GAME?", 16, cell, PALE, SHADOW)
        # Up adds to the cursor: no (7) above yes (6).
        for label, value, y in (("NO", 7, 56), ("YES", 6, 92)):
            chosen = cursor == value
            centred(img, label, y, cell, GOLD if chosen else DIM, SHADOW)
            if chosen:
                text(img, ">", (MENU_W - text_width(label, cell)) // 2 - 20, y, cell, GOLD)
        return img
    for i, label in enumerate(CHOICES):
        value = i + 1
        y = MENU_H - 30 - i * 30  # start lowest
        chosen = cursor == value
        x = 40
        text(img, label, x, y, cell, GOLD if chosen else DIM, SHADOW)
        if chosen:
            text(img, ">", x - 18, y, cell, GOLD)
    return img


def menu_button():
    columns = [menu_column(c) for c in range(8)]
    img = []
    for y in range(MENU_H):
        row = []
        for col in columns:
            row.extend(col[y])
        img.append(row)
    return MENU_W * 8, MENU_H, img


def logo_qarvel():
    w, h = 256, 144
    img = blank(w, h)
    vertical_gradient(img, (14, 10, 22), (4, 2, 8))
    # A ring with a notch: the studio's mark.
    cx, cy, r = w // 2, 52, 26
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - cx, y - cy)
            notch = x > cx + 8 and abs(y - cy - 14) < 6
            if r - 5 <= d <= r and not notch:
                img[y][x] = (230, 120, 60, 255)
            elif d < r - 11:
                img[y][x] = (120, 50, 40, 255)
    rect(img, cx + 10, cy + 10, cx + 30, cy + 16, (230, 120, 60, 255))
    centred(img, "QARVEL", 88, 3, GOLD, SHADOW)
    centred(img, "GAMES", 116, 2, DIM)
    return w, h, img


def logo_korvo():
    w, h = 256, 144
    img = blank(w, h)
    vertical_gradient(img, (6, 12, 22), (2, 4, 10))
    # A cog: eight teeth round a hub.
    cx, cy = w // 2, 54
    for y in range(h):
        for x in range(w):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            tooth = math.cos(a * 8) > 0.3
            if d <= 18 or (d <= 25 and tooth):
                img[y][x] = (110, 170, 220, 255)
            if d <= 7:
                img[y][x] = (6, 12, 22, 255)
    centred(img, "MADE WITH THE", 88, 1, DIM)
    centred(img, "KORVO ENGINE", 102, 3, (170, 214, 250, 255), SHADOW)
    return w, h, img


def panel(title, lines, footer):
    w, h = 480, 270
    img = blank(w, h)
    vertical_gradient(img, (22, 16, 34), (8, 6, 14))
    frame(img, 36, 14, w - 36, h - 14, (120, 96, 150, 255), 2)
    centred(img, title, 28, 3, GOLD, SHADOW)
    y = 64
    for line in lines:
        assert 60 + text_width(line, 2) <= w - 48, line
        if line:
            text(img, line, 60, y, 2, PALE, SHADOW)
        y += 18
    centred(img, footer, h - 36, 2, DIM)
    return w, h, img


# --- the key names on the help pages ----------------------------------------
# Every key a page names is read from the shipped input settings, so a page
# says what the game answers to.

SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Settings",
                        "InputManager.txt")
BUTTON_SLOTS = ("negativeButton", "positiveButton", "altNegativeButton", "altPositiveButton")
# The pad's buttons by their "joystick button N" numbers, as the input manager maps them.
PAD_FACES = {"0": "A", "1": "B", "2": "X", "3": "Y", "4": "LB", "5": "RB", "7": "START", "8": "LS", "9": "RS"}


def read_bindings(path=SETTINGS):
    """axis name -> {slot: key name} from the input settings file."""
    axes, current = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\r\n").strip()
            if line.startswith("- "):
                line = line[2:]
            key, sep, value = line.partition(":")
            if not sep:
                continue
            key, value = key.strip(), value.strip()
            if key == "m_Name":
                current = axes.setdefault(value, {})
            elif current is not None and key in BUTTON_SLOTS:
                current[key] = value
    return axes


def key_label(bindings, axis):
    """The keys of an axis as a page shows them: "X / PAD X", "LEFT RIGHT / A D"."""
    slots = bindings.get(axis)
    if slots is None:
        raise SystemExit("make_menu_sprites: the input settings have no axis %r" % axis)
    groups, pads = [], []
    for pair in (("negativeButton", "positiveButton"), ("altNegativeButton", "altPositiveButton")):
        keys = []
        for slot in pair:
            name = slots.get(slot, "")
            if not name:
                continue
            if name.startswith("joystick button "):
                face = PAD_FACES.get(name[len("joystick button "):])
                if face:
                    pads.append("PAD " + face)
            elif not name.startswith("joystick"):
                keys.append(name.upper())
        if keys:
            groups.append(" ".join(keys))
    if not groups:
        raise SystemExit("make_menu_sprites: the axis %r has no key" % axis)
    return " / ".join(groups + pads)


KEY_COLUMN = 20  # characters: the action names start here
HOW_TO_PLAY = [("Horizontal", "RUN"), ("Jump", "JUMP"), ("Dash", "DASH"), ("GroundPound", "GROUND SLAM"),
               ("Skill", "SLOW TIME"), ("Cancel", "PAUSE"), None, ("Vertical", "CHOOSE"), ("Jump", "CONFIRM")]
CREDITS = ["MARROWIN", "", "A QARVEL GAMES PRODUCTION", "BUILT ON THE KORVO ENGINE", "",
           "CODE, ART AND SOUND", "BY THE MARROWIN TEAM", "", "THANK YOU FOR PLAYING!"]
BACK_AXIS = "Dash"  # closes either page, on the title and in the pause menu


def page_lines(bindings):
    """The text of both pages: {file name: (lines, footer)}."""
    lines = []
    for entry in HOW_TO_PLAY:
        if entry is None:
            lines.append("")
            continue
        axis, action = entry
        keys = key_label(bindings, axis)
        assert len(keys) + 2 <= KEY_COLUMN, keys
        lines.append(keys.ljust(KEY_COLUMN) + action)
    back = key_label(bindings, BACK_AXIS) + ": BACK"
    return {"HowToPlay.png": (lines, back), "Credits.png": (CREDITS, back)}


def how_to_play(bindings):
    lines, footer = page_lines(bindings)["HowToPlay.png"]
    return panel("HOW TO PLAY", lines, footer)


def credits(bindings):
    lines, footer = page_lines(bindings)["Credits.png"]
    return panel("CREDITS", lines, footer)


# --- the pause menu ----------------------------------------------------------
# The pause images cover 0.9 x 0.9 screen units round the centre; a screen
# height y (up positive) falls on pixel row (0.45 - y) / 0.9 * 256.

PAUSE = 256


def pause_row(y):
    return int(round((0.45 - y) / 0.9 * PAUSE))


def pause_panel():
    img = blank(PAUSE, PAUSE)
    for y in range(PAUSE):
        for x in range(PAUSE):
            edge = min(x, PAUSE - 1 - x, y, PAUSE - 1 - y)
            if edge < 3:
                img[y][x] = (150, 126, 186, 255)
            else:
                img[y][x] = (20, 14, 32, 236)
    centred(img, "PAUSED", pause_row(0.38), 3, GOLD, SHADOW)
    rect(img, 40, pause_row(0.38) + 28, PAUSE - 40, pause_row(0.38) + 30, (120, 96, 150, 255))
    return PAUSE, PAUSE, img


def pause_shadow():
    return 8, 8, blank(8, 8, (0, 0, 0, 150))


def label_at(img, label, y, colour=PALE):
    text(img, label, 64, pause_row(y) - 7, 2, colour, SHADOW)


def pause_buttons():
    img = blank(PAUSE, PAUSE)
    for label, y in (("RESUME", 0.16), ("HOW TO PLAY", -0.07), ("QUIT", -0.30)):
        label_at(img, label, y)
    return PAUSE, PAUSE, img


def pause_quit():
    img = blank(PAUSE, PAUSE)
    centred(img, "QUIT THE GAME?", pause_row(0.22) - 7, 2, GOLD, SHADOW)
    label_at(img, "NO, GO BACK", 0.07)
    label_at(img, "YES, QUIT", -0.21)
    return PAUSE, PAUSE, img


def pause_selection():
    w = h = 32
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            # A gem pointing right.
            dx, dy = x - 12, abs(y - 15.5)
            if dx >= 0 and dy <= 14 - dx * 0.75 and x < 30:
                shade = 1.0 - dy / 16.0
                img[y][x] = (int(250 * shade), int(206 * shade), int(110 * shade), 255)
    return w, h, img


def main(argv):
    """With --lines, prints each page's text (file, a tab, the line; the
    footer last) instead of drawing; --out DIR writes the images there."""
    out = ROOT
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    bindings = read_bindings()
    if "--lines" in argv:
        for name, (lines, footer) in page_lines(bindings).items():
            for line in lines + [footer]:
                print("%s\t%s" % (name, line))
        return
    os.makedirs(out, exist_ok=True)
    for name, make in (("MenuButton.png", menu_button), ("MenuLogoQarvel.png", logo_qarvel),
                       ("MenuLogoKorvo.png", logo_korvo), ("HowToPlay.png", lambda: how_to_play(bindings)),
                       ("Credits.png", lambda: credits(bindings)), ("PauseMenu.png", pause_panel),
                       ("PauseShadow.png", pause_shadow), ("PauseButtons.png", pause_buttons),
                       ("PauseQuit.png", pause_quit), ("PauseSelection.png", pause_selection)):
        w, h, img = make()
        assert len(img) == h and all(len(row) == w for row in img), name
        write_png(os.path.join(out, name), w, h, img)
        print("wrote", os.path.join(out, name), w, "x", h)


if __name__ == "__main__":
    main(sys.argv[1:])
