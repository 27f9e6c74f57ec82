#!/usr/bin/python3
"""Velmora map sprites, window frame, menu cursor and the map palettes.

Run:  /usr/bin/python3 tools/art/sprites.py

Writes src/assets/art/palettes/{startup,mapBase,map1,map2,map3}.gpl and
src/assets/art/sprites/{hero,townspeople,frameTiles,cursor}.png. Everything is
first drawn here, as pixel maps or small routines; the outputs are the
sources now (tools/art/README.md).

Palette layout on the map screen: the DAC holds entries 0..119 from the map's
own palette (tiles only) and 120..255 from mapBase.

  mapBase sprite colours (6-bit RGB, light from the top left):
    120        outline, a warm near-black so figures read on dark floors too
    121..123   skin: shadow, base, light
    124..125   hair / leather: dark, base (shared by everyone)
    126..127   Tobin's tunic: shadow, light (blue)
    132        Tobin's cape and townsfolk red accent (headscarf, sash)
    128..131   townsfolk cloth: slate, four shades
    133..135   townsfolk linen: aprons, shirts, white beards
    136        window interior (0,0,38)
    137..142   cursor glove, gold-flesh, dark to light
    143        window outer ring (28,32,32)
    144..253   never shown on the map; black
    254        black (cursor outline)
    255        white

Map palettes: 15 ramps of 8 shades, dark to light, entry 0 black and ramp 0
a dark neutral. Ramps are hue-shifted: shadows lean to blue/violet, lights to
yellow, as hand-pixelled ramps do. The ramp name is the colour name in the .gpl.
"""

import colorsys
import os
import sys

from PIL import Image

import art_common
from art_common import ROOT, to8

PAL_DIR = os.path.join(ROOT, "src", "assets", "art", "palettes")
SPR_DIR = os.path.join(ROOT, "src", "assets", "art", "sprites")
PREVIEW = "--preview" in sys.argv


def clamp6(x):
    return max(0, min(63, int(round(x))))


# --------------------------------------------------------------------------
# Start-up palette: what the VGA card holds after power-on in mode 13h.
# --------------------------------------------------------------------------

def round_half_down(x):
    # The card's wheel rounds exact halves down (31.5 -> 31).
    f = int(x)
    return f if x - f <= 0.5 else f + 1


def startup_palette():
    pal = []
    # 16 EGA colours: 0/42 per bit, 21 added for the bright half, brown's green halved.
    for i in range(16):
        hi = 21 if i & 8 else 0
        r = (42 if i & 4 else 0) + hi
        g = (42 if i & 2 else 0) + hi
        b = (42 if i & 1 else 0) + hi
        if i == 6:
            g = 21
        pal.append((r, g, b))
    # 16 greys, spaced finer at the dark end.
    steps = [0, 5, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 6, 7]
    v = 0
    for s in steps:
        v += s
        pal.append((v, v, v))
    # Colour wheel: 24 hues going blue -> magenta -> red -> yellow -> green ->
    # cyan, each in 3 intensities x 3 saturations.  'low' is the floor the
    # channels sit at, 'high' the ceiling.
    blocks = [(63, (0, 31, 45)), (28, (0, 14, 20)), (16, (0, 8, 11))]
    for high, lows in blocks:
        for low in lows:
            lv = [low + (high - low) * k / 4 for k in range(5)]
            lv = [round_half_down(x) for x in lv]
            # One channel rises or falls per quarter of the wheel.
            for seg in range(6):
                for k in range(4):
                    up, down = lv[k], lv[4 - k]
                    top, bot = lv[4], lv[0]
                    r, g, b = [
                        (up, bot, top),    # blue -> magenta: red rises
                        (top, bot, down),  # magenta -> red: blue falls
                        (top, up, bot),    # red -> yellow: green rises
                        (down, top, bot),  # yellow -> green: red falls
                        (bot, top, up),    # green -> cyan: blue rises
                        (bot, down, top),  # cyan -> blue: green falls
                    ][seg]
                    pal.append((r, g, b))
    while len(pal) < 256:
        pal.append((0, 0, 0))
    assert len(pal) == 256
    return pal


EGA_NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
             "dark grey", "light blue", "light green", "light cyan", "light red",
             "light magenta", "yellow", "white"]


def startup_names():
    names = list(EGA_NAMES) + ["grey %d" % i for i in range(16)]
    for bright in ("bright", "dim", "dark"):
        for sat in ("strong", "soft", "pale"):
            names += ["%s %s hue %d" % (bright, sat, h) for h in range(24)]
    return names + ["black"] * 8


# --------------------------------------------------------------------------
# Hue-shifted ramps for the map palettes.
# --------------------------------------------------------------------------

def ramp(hue, sat, light, shift=18.0, sat_mid=None):
    """Eight shades, dark to light.

    hue: base hue in degrees; sat: (dark, light) saturation; light: (dark,
    light) lightness 0..1; shift: degrees the darkest shade turns towards
    blue-violet and the lightest towards yellow.  sat_mid lifts the middle.
    """
    out = []
    for i in range(8):
        t = i / 7.0
        l = light[0] + (light[1] - light[0]) * t
        s = sat[0] + (sat[1] - sat[0]) * t
        if sat_mid is not None:
            s += (sat_mid - (sat[0] + sat[1]) / 2) * (1 - (2 * t - 1) ** 2)
        # Signed turn towards yellow (60) for lights, towards 250 for darks.
        h = hue
        if t > 0.5:
            h = turn_towards(hue, 55.0, shift * (t - 0.5) * 2)
        else:
            h = turn_towards(hue, 250.0, shift * (0.5 - t) * 2)
        r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, l, max(0.0, min(1.0, s)))
        out.append((clamp6(r * 63), clamp6(g * 63), clamp6(b * 63)))
    return out


def turn_towards(h, target, amount):
    d = (target - h + 540) % 360 - 180
    if abs(d) < amount:
        return target
    return h + amount * (1 if d > 0 else -1)


def neutral_dark_ramp():
    # Entry 0 stays black; the rest are deep cool-to-warm darks for outlines.
    return [(0, 0, 0), (3, 3, 5), (6, 5, 8), (9, 8, 11), (12, 11, 14),
            (15, 14, 17), (19, 17, 19), (23, 21, 22)]


MAP1_RAMPS = [
    ("shadow", None),
    ("grass", ramp(100, (0.55, 0.50), (0.10, 0.62), 25, 0.60)),
    ("meadow", ramp(80, (0.55, 0.62), (0.18, 0.74), 22, 0.62)),
    ("foliage", ramp(140, (0.45, 0.45), (0.06, 0.50), 30, 0.50)),
    ("bark", ramp(25, (0.35, 0.35), (0.07, 0.50), 20, 0.40)),
    ("earth", ramp(30, (0.35, 0.45), (0.12, 0.66), 18, 0.45)),
    ("sand", ramp(42, (0.30, 0.55), (0.28, 0.86), 14, 0.50)),
    ("water", ramp(210, (0.60, 0.55), (0.10, 0.58), 16, 0.60)),
    ("shallows", ramp(190, (0.55, 0.70), (0.35, 0.94), 20, 0.65)),
    ("roof", ramp(8, (0.50, 0.60), (0.12, 0.66), 22, 0.60)),
    ("stone", ramp(225, (0.10, 0.10), (0.12, 0.80), 30, 0.12)),
    ("plaster", ramp(38, (0.20, 0.40), (0.30, 0.90), 16, 0.30)),
    ("timber", ramp(32, (0.45, 0.55), (0.10, 0.64), 16, 0.50)),
    ("blossom", ramp(340, (0.50, 0.80), (0.18, 0.82), 24, 0.70)),
    ("gold", ramp(48, (0.60, 0.95), (0.18, 0.80), 18, 0.85)),
]

MAP2_RAMPS = [
    ("shadow", None),
    ("floorboard", ramp(33, (0.45, 0.55), (0.10, 0.68), 16, 0.55)),
    ("darkwood", ramp(18, (0.35, 0.40), (0.05, 0.46), 18, 0.40)),
    ("plaster", ramp(40, (0.18, 0.45), (0.30, 0.90), 16, 0.30)),
    ("stone", ramp(230, (0.10, 0.10), (0.10, 0.78), 30, 0.12)),
    ("brick", ramp(10, (0.40, 0.50), (0.10, 0.62), 20, 0.50)),
    ("rug", ramp(355, (0.55, 0.70), (0.10, 0.64), 22, 0.65)),
    ("cloth blue", ramp(220, (0.45, 0.50), (0.10, 0.66), 18, 0.50)),
    ("cloth green", ramp(130, (0.35, 0.40), (0.10, 0.60), 24, 0.40)),
    ("candle", ramp(35, (0.85, 1.00), (0.22, 0.92), 20, 0.95)),
    ("brass", ramp(45, (0.55, 0.80), (0.12, 0.76), 18, 0.70)),
    ("straw", ramp(50, (0.40, 0.65), (0.20, 0.84), 14, 0.55)),
    ("pottery", ramp(22, (0.45, 0.55), (0.14, 0.70), 18, 0.55)),
    ("iron", ramp(215, (0.15, 0.15), (0.08, 0.72), 24, 0.18)),
    ("velvet", ramp(285, (0.35, 0.45), (0.08, 0.66), 26, 0.45)),
]

MAP3_RAMPS = [
    ("shadow", None),
    ("rock", ramp(230, (0.12, 0.12), (0.08, 0.66), 26, 0.14)),
    ("rock violet", ramp(265, (0.20, 0.18), (0.07, 0.60), 26, 0.20)),
    ("rock warm", ramp(25, (0.18, 0.25), (0.08, 0.62), 22, 0.22)),
    ("deep", ramp(240, (0.35, 0.25), (0.03, 0.34), 10, 0.30)),
    ("moss", ramp(110, (0.45, 0.50), (0.06, 0.56), 28, 0.50)),
    ("lichen", ramp(70, (0.45, 0.60), (0.12, 0.72), 20, 0.55)),
    ("pool", ramp(205, (0.60, 0.55), (0.05, 0.50), 18, 0.60)),
    ("glow", ramp(180, (0.60, 0.85), (0.20, 0.88), 16, 0.80)),
    ("torch", ramp(22, (0.80, 0.95), (0.14, 0.70), 20, 0.95)),
    ("flame", ramp(44, (0.90, 1.00), (0.40, 0.96), 12, 1.00)),
    ("crystal", ramp(280, (0.50, 0.65), (0.12, 0.80), 22, 0.65)),
    ("ice", ramp(195, (0.35, 0.55), (0.16, 0.90), 18, 0.50)),
    ("mud", ramp(30, (0.30, 0.30), (0.06, 0.48), 20, 0.32)),
    ("bone", ramp(40, (0.12, 0.30), (0.22, 0.88), 18, 0.22)),
]


def map_palette(ramps):
    pal, names = [], []
    for name, shades in ramps:
        if shades is None:
            shades = neutral_dark_ramp()
        assert len(shades) == 8
        for i, c in enumerate(shades):
            pal.append(c)
            names.append("%s %d" % (name, i))
    assert len(pal) == 120 and pal[0] == (0, 0, 0)
    return pal, names


# --------------------------------------------------------------------------
# mapBase: sprite, window and cursor colours above the tile range.
# --------------------------------------------------------------------------

SPRITE_COLOURS = {
    120: ((11, 7, 10), "outline"),
    121: ((38, 21, 17), "skin shadow"),
    122: ((52, 33, 24), "skin"),
    123: ((61, 46, 35), "skin light"),
    124: ((22, 12, 9), "leather dark"),
    125: ((38, 22, 12), "leather"),
    126: ((9, 16, 38), "tunic shadow"),
    127: ((17, 32, 55), "tunic"),
    128: ((12, 11, 20), "cloth shadow"),
    129: ((21, 20, 32), "cloth dark"),
    130: ((31, 31, 43), "cloth"),
    131: ((43, 44, 52), "cloth light"),
    132: ((44, 11, 12), "red accent"),
    133: ((36, 31, 30), "linen shadow"),
    134: ((50, 47, 41), "linen"),
    135: ((60, 59, 52), "linen light"),
    136: ((0, 0, 38), "window interior"),
    137: ((24, 11, 6), "glove 0"),
    138: ((38, 19, 8), "glove 1"),
    139: ((50, 30, 11), "glove 2"),
    140: ((58, 41, 17), "glove 3"),
    141: ((62, 51, 28), "glove 4"),
    142: ((63, 60, 45), "glove 5"),
    143: ((28, 32, 32), "window ring"),
    254: ((0, 0, 0), "black"),
    255: ((63, 63, 63), "white"),
}


def map_base_palette():
    pal = [(0, 0, 0)] * 256
    names = ["map tiles"] * 120 + ["unused"] * 136
    for i, (c, n) in SPRITE_COLOURS.items():
        pal[i] = c
        names[i] = n
    return pal, names


def write_gpl(path, title, pal, names):
    lines = ["GIMP Palette", "Name: %s" % title, "Columns: 16", "#"]
    for i, (r, g, b) in enumerate(pal):
        name = names[i]
        lines.append("%3d %3d %3d\t%s" % (to8(r), to8(g), to8(b), name))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def flat8(pal):
    out = []
    for r, g, b in pal:
        out += [to8(r), to8(g), to8(b)]
    return out


# --------------------------------------------------------------------------
# Pixel maps.  Each frame is 16 x 17; the top 3 rows stand above the map cell
# and the feet sit on rows 15..16.  Left-facing frames are the right-facing
# ones mirrored, so side views are lit mostly from above to survive the flip.
# --------------------------------------------------------------------------

HERO_KEY = {
    ".": 0, "o": 120, "s": 121, "k": 122, "K": 123, "h": 124, "H": 125,
    "t": 126, "T": 127, "c": 132, "W": 255,
}

# Heads and bodies are drawn apart so the two steps share one head.
HERO_HEAD_RIGHT = [
    "....oooooo......",
    "...oHHHHHHo.....",
    "..oHHKKHHHHo....",
    "..oHKHHHHHHHo...",
    "..oHHHHHHHhhHo..",
    "..ohHHHhKKKKo...",
    "..ohHHhsKKoKKo..",
    "..ohhHhkkkkko...",
    "...ohhskkkso....",
]
HERO_HEAD_DOWN = [
    ".....oooooo.....",
    "....oHHHHHHo....",
    "...oHHKKHHHHo...",
    "...oHKHHHHHho...",
    "...oHHhHHhHho...",
    "...ohkKKKKkho...",
    "...ohKoKkokho...",
    "...osKKkkkkso...",
    "....oskkkkso....",
]
HERO_HEAD_UP = [
    ".....oooooo.....",
    "....oHHHHHHo....",
    "...oHHKKHHHHo...",
    "...oHKHHHHHho...",
    "...oHHHHHHhho...",
    "...oHHHHHHhho...",
    "...ohHhHHhHho...",
    "...oshhHhhhso...",
    "....ohhhhhho....",
]

HERO_RIGHT = [
    HERO_HEAD_RIGHT + [  # step 0: standing, legs together
        "...occTTTto.....",
        "...occTTTtto....",
        "...occtKstto....",
        "....ohHKHho.....",
        "....otTTTto.....",
        "....ohHHho......",
        "....oHHhhho.....",
        "....ooooooo.....",
    ],
    HERO_HEAD_RIGHT + [  # step 1: stride, arm swung forward
        "...occTTTto.....",
        "...occTTTTtoo...",
        "...occtttoKso...",
        "....ohHKHhoo....",
        "....otTTTTto....",
        "...ohHooohHo....",
        "..oHhho.oHHho...",
        "..ooooo.ooooo...",
    ],
]

HERO_DOWN = [
    HERO_HEAD_DOWN + [
        "...ocTTkkTtco...",
        "...oTtTTTttto...",
        "...oKtTTTttso...",
        "....ohHKHhho....",
        "....otTTTtto....",
        "....oHhooHho....",
        "....oHhooHho....",
        "....oooooooo....",
    ],
    HERO_HEAD_DOWN + [
        "...ocTTkkTtco...",
        "...oKtTTTttto...",
        "...ootTTTttso...",
        "....ohHKHhho....",
        "....otTTTtto....",
        "....oHhooHho....",
        "....oooooHho....",
        "........oooo....",
    ],
]

HERO_UP = [
    HERO_HEAD_UP + [
        "...occcccccho...",
        "...oTcchcchto...",
        "...oKcchcchso...",
        "....occhcchco...",
        "....otTTTtto....",
        "....oHhooHho....",
        "....oHhooHho....",
        "....oooooooo....",
    ],
    HERO_HEAD_UP + [
        "...occcccccho...",
        "...oKcchcchto...",
        "...oocchcchso...",
        "....occhcchco...",
        "....otTTTtto....",
        "....oHhooHho....",
        "....oHhooooo....",
        "....oooo........",
    ],
]

def grid(rows, key, width=16, height=17):
    assert len(rows) == height, "want %d rows, got %d" % (height, len(rows))
    out = []
    for y, row in enumerate(rows):
        assert len(row) == width, "row %d is %d wide: %r" % (y, len(row), row)
        out.append([key[ch] for ch in row])
    return out


def mirror(px):
    return [list(reversed(r)) for r in px]


def facing_frames(right, down, up, key):
    """Frames in facing-code order: right 0,1; left 0,1; down 0,1; up 0,1."""
    r = [grid(f, key) for f in right]
    return r + [mirror(f) for f in r] + [grid(f, key) for f in down] + [grid(f, key) for f in up]


def strip(frames, w=16, h=17):
    out = [[0] * (w * len(frames)) for _ in range(h)]
    for k, f in enumerate(frames):
        for y in range(h):
            out[y][k * w:(k + 1) * w] = f[y]
    return out


TOWN_KEY = {
    ".": 0, "o": 120, "s": 121, "k": 122, "K": 123, "h": 124, "H": 125,
    "a": 128, "b": 129, "c": 130, "d": 131, "r": 132,
    "l": 133, "L": 134, "M": 135, "W": 255,
}

# Appearance 1: a village woman: red headscarf, brown locks, slate dress and
# a linen apron.
WOMAN_HEAD_DOWN = [
    ".....oooooo.....",
    "....orKKrrro....",
    "...orKrrrrrro...",
    "...orrrrrrhho...",
    "...ohHHhHHHho...",
    "...oHkKKKKkHo...",
    "...oHKoKkokHo...",
    "...oHKKkkkkho...",
    "...oHoskksoho...",
]
WOMAN_HEAD_UP = [
    ".....oooooo.....",
    "....orKKrrro....",
    "...orKrrrrrro...",
    "...orrrrrrrho...",
    "...orrrrrrhho...",
    "...ohrrrrrhho...",
    "...oHHhrrhHho...",
    "...osHhrrhhso...",
    "....ohrhhrho....",
]
WOMAN_HEAD_RIGHT = [
    "....oooooo......",
    "...orKKrrro.....",
    "..orKrrrrrro....",
    "..orrrrrrrrho...",
    ".oorrrrrrhhho...",
    "orrhrrrhHkKKo...",
    "ohrohrhhkKoKKo..",
    ".oo.oHhskkkKo...",
    "....oHhskkko....",
]

WOMAN_DOWN = [
    WOMAN_HEAD_DOWN + [
        "...oHcbLMLbho...",
        "...ocbLMLlbao...",
        "...oKbLLLlbso...",
        "...obcLLLlbao...",
        "..oacbLLLllbao..",
        "..ocbbLLLllbao..",
        "..oaaaaaaaaaao..",
        "...oooHhoHhooo..",
    ],
    WOMAN_HEAD_DOWN + [
        "...oHcbLMLbho...",
        "...oKbLMLlbao...",
        "...oobLLLlbso...",
        "...obcLLLlbao...",
        "...oacbLLLlbbao.",
        "..ocbbLLLllbbao.",
        "..oaaaaaaaaaaao.",
        "...ooooooooHhoo.",
    ],
]

WOMAN_UP = [
    WOMAN_HEAD_UP + [
        "...odcchrcbbo...",
        "...occcbrbbao...",
        "...oKcccbbbso...",
        "...odLMLoLMlo...",
        "..odccbMLbbbao..",
        "..occcbLlbbbao..",
        "..oaaaaaaaaaao..",
        "...oooHhoHhooo..",
    ],
    WOMAN_HEAD_UP + [
        "...odcchrcbbo...",
        "...oKccbrbbao...",
        "...ooccbbbbso...",
        "...odLMLoLMlo...",
        "...odcbMLbbbao..",
        "..occcbLlbbbbao.",
        "..oaaaaaaaaaaao.",
        "...ooooooooHhoo.",
    ],
]

WOMAN_RIGHT = [
    WOMAN_HEAD_RIGHT + [
        "...odccbLMo.....",
        "...odcbbLMLo....",
        "...odcbKsLLo....",
        "...odcbbLLlo....",
        "..odccbbLLllo...",
        "..occbbbLLllo...",
        "..oaaaaaaaaao...",
        "...oooooHHhoo...",
    ],
    WOMAN_HEAD_RIGHT + [
        "...odccbLMo.....",
        "...odcbbLMLo....",
        "...odcbbLKso....",
        "...odcbbLLlo....",
        "..odccbbLLlllo..",
        ".occbbbbLLlllo..",
        ".oaaaaaaaaaaao..",
        "..oHhooooooHhoo.",
    ],
]

# Appearance 2: an old townsman, bald, white-bearded, in a long slate coat.
MAN_DOWN = [
    [
        "................",
        ".....oooooo.....",
        "....okKKKkko....",
        "...okKKkkkkso...",
        "...oMkkkkkkLo...",
        "...oMMMkkMMLo...",
        "...oLkokkokLo...",
        "...osMWWMMLso...",
        "...oMWMMMMLLo...",
        "..odcMMMLLlbbo..",
        "..odccLMLlbbao..",
        "..oKdccllbbbso..",
        "...ohHHKHHhho...",
        "...odccbbbbao...",
        "...odcbbbbaao...",
        "....oHhooHho....",
        "....oooooooo....",
    ],
    [
        "................",
        ".....oooooo.....",
        "....okKKKkko....",
        "...okKKkkkkso...",
        "...oMkkkkkkLo...",
        "...oMMMkkMMLo...",
        "...oLkokkokLo...",
        "...osMWWMMLso...",
        "...oMWMMMMLLo...",
        "..odcMMMLLlbbo..",
        "..oKccLMLlbbao..",
        "..oodccllbbbso..",
        "...ohHHKHHhho...",
        "...odccbbbbao...",
        "...odcbbbbaao...",
        "....oooooHho....",
        "........oooo....",
    ],
]

MAN_UP = [
    [
        "................",
        ".....oooooo.....",
        "....okKKKkko....",
        "...okKKkkkkso...",
        "...okKkkkkkso...",
        "...oMkkkkksLo...",
        "...oMMkkksLLo...",
        "...osMMLLLLso...",
        "....oMMLLLlo....",
        "..odcccccbbbbo..",
        "..odcccccbbbao..",
        "..oKdcccbbbbso..",
        "...ohHHHHHhho...",
        "...odccbbbbao...",
        "...odcbbbbaao...",
        "....oHhooHho....",
        "....oooooooo....",
    ],
    [
        "................",
        ".....oooooo.....",
        "....okKKKkko....",
        "...okKKkkkkso...",
        "...okKkkkkkso...",
        "...oMkkkkksLo...",
        "...oMMkkksLLo...",
        "...osMMLLLLso...",
        "....oMMLLLlo....",
        "..odcccccbbbbo..",
        "..oKcccccbbbao..",
        "..oodcccbbbbso..",
        "...ohHHHHHhho...",
        "...odccbbbbao...",
        "...odcbbbbaao...",
        "....oHhooooo....",
        "....oooo........",
    ],
]

MAN_RIGHT = [
    [
        "................",
        "....oooooo......",
        "...okKKKkko.....",
        "..okKKkkkkko....",
        "..oLkkkkkkkko...",
        "..oMLkkkMMMko...",
        "..oMLskkkokKKo..",
        "..oLLskkMWWMo...",
        "...oLlkMWWMMo...",
        "...odcMWMMLo....",
        "...odccLMLo.....",
        "...odcbKsLo.....",
        "...ohHHKHHo.....",
        "...odcbbbbo.....",
        "...odcbbbao.....",
        "....oHHhhho.....",
        "....ooooooo.....",
    ],
    [
        "................",
        "....oooooo......",
        "...okKKKkko.....",
        "..okKKkkkkko....",
        "..oLkkkkkkkko...",
        "..oMLkkkMMMko...",
        "..oMLskkkokKKo..",
        "..oLLskkMWWMo...",
        "...oLlkMWWMMo...",
        "...odcMWMMLo....",
        "...odccLMLoooo..",
        "...odcbbbboKso..",
        "...ohHHKHHhoo...",
        "...odcbbbbbao...",
        "..odcbbbbbbbao..",
        "..oHhho.oHHho...",
        "..ooooo.ooooo...",
    ],
]


# --------------------------------------------------------------------------
# Window frame: nine 4x4 tiles.  Each edge is, from outside in, ring grey,
# two white, ring grey; corners bend that band round a quarter circle whose
# centre is the corner's inner point.  Pixels outside the curve are black.
# --------------------------------------------------------------------------

RING, WHITE, INTERIOR, OUTSIDE = 143, 255, 136, 0


def band(d):
    """Index for a pixel at distance d (in pixels) in from the window's outside."""
    if d < 0:
        return OUTSIDE
    return [RING, WHITE, WHITE, RING][int(d)] if d < 4 else INTERIOR


def corner_tile():
    # Top-left corner; the others are its mirror images.
    t = []
    for y in range(4):
        row = []
        for x in range(4):
            r = ((4 - (x + 0.5)) ** 2 + (4 - (y + 0.5)) ** 2) ** 0.5
            row.append(band(4 - r))
        t.append(row)
    return t


def frame_tiles():
    tl = corner_tile()
    tr = mirror(tl)
    bl = tl[::-1]
    br = tr[::-1]
    top = [[band(y)] * 4 for y in range(4)]
    bottom = top[::-1]
    left = [[band(x) for x in range(4)] for _ in range(4)]
    right = mirror(left)
    inner = [[INTERIOR] * 4 for _ in range(4)]
    return [tl, top, tr, left, inner, right, bl, bottom, br]


CURSOR_KEY = {".": 0, "o": 254, "0": 137, "1": 138, "2": 139, "3": 140, "4": 141, "5": 142}

CURSOR = [
    ".....ooooo......",
    "....o55544ooooo.",
    "oooo54444455554o",
    "o55o44333333332o",
    "o54o443322ooooo.",
    "o54o4444432o....",
    "o54o333210o.....",
    "o44o4443332o....",
    "o43o332210o.....",
    "o43o4333221o....",
    "o32o332110o.....",
    "o32o2211o.......",
    "oooooooo........",
]


# --------------------------------------------------------------------------
# Output.
# --------------------------------------------------------------------------

def image_palette(base, map1):
    # mapBase, with the tile range borrowed from map 1 so editors show sensible colours.
    return map1[:120] + base[120:]


def save_indexed(path, px, pal):
    h, w = len(px), len(px[0])
    art_common.save_indexed(path, w, h, [v for row in px for v in row], flat8(pal))


def check_indices(name, px, allowed):
    used = {v for row in px for v in row}
    bad = used - set(allowed)
    assert not bad, "%s uses indices %s" % (name, sorted(bad))


HERO_ALLOWED = [0] + list(range(120, 128)) + [132, 255]
TOWN_ALLOWED = [0] + list(range(120, 126)) + list(range(128, 136)) + [255]
CURSOR_ALLOWED = [0] + list(range(137, 143)) + [254]
FRAME_ALLOWED = [0, 136, 143, 255]


def build():
    startup = startup_palette()
    base, base_names = map_base_palette()
    maps = [map_palette(r) for r in (MAP1_RAMPS, MAP2_RAMPS, MAP3_RAMPS)]

    os.makedirs(PAL_DIR, exist_ok=True)
    os.makedirs(SPR_DIR, exist_ok=True)
    write_gpl(os.path.join(PAL_DIR, "startup.gpl"), "Velmora start-up", startup, startup_names())
    write_gpl(os.path.join(PAL_DIR, "mapBase.gpl"), "Velmora map base", base, base_names)
    for n, (pal, names) in enumerate(maps, 1):
        full = pal + base[120:]
        write_gpl(os.path.join(PAL_DIR, "map%d.gpl" % n), "Velmora map %d" % n, full,
                  names + base_names[120:])

    ipal = image_palette(base, maps[0][0])
    hero = facing_frames(HERO_RIGHT, HERO_DOWN, HERO_UP, HERO_KEY)
    town = (facing_frames(WOMAN_RIGHT, WOMAN_DOWN, WOMAN_UP, TOWN_KEY)
            + facing_frames(MAN_RIGHT, MAN_DOWN, MAN_UP, TOWN_KEY))
    tiles = frame_tiles()
    cursor = grid(CURSOR, CURSOR_KEY, 16, 13)

    for f in hero:
        check_indices("hero", f, HERO_ALLOWED)
    for f in town:
        check_indices("townspeople", f, TOWN_ALLOWED)
    for t in tiles:
        check_indices("frame", t, FRAME_ALLOWED)
    assert all(v == INTERIOR for row in tiles[4] for v in row)
    check_indices("cursor", cursor, CURSOR_ALLOWED)

    save_indexed(os.path.join(SPR_DIR, "hero.png"), strip(hero), ipal)
    save_indexed(os.path.join(SPR_DIR, "townspeople.png"), strip(town), ipal)
    save_indexed(os.path.join(SPR_DIR, "frameTiles.png"), strip(tiles, 4, 4), ipal)
    save_indexed(os.path.join(SPR_DIR, "cursor.png"), cursor, ipal)

    if PREVIEW:
        previews(hero, town, tiles, cursor, base, maps)


# --------------------------------------------------------------------------
# Previews for the artist, written to /tmp (python3 sprites.py --preview).
# --------------------------------------------------------------------------

def rgb(c):
    return (to8(c[0]), to8(c[1]), to8(c[2]))


def textured(w, h, a, b, c):
    # A cheap tile-ish backdrop: base colour with sparse darker and lighter flecks.
    img = Image.new("RGB", (w, h), rgb(a))
    p = img.load()
    for y in range(h):
        for x in range(w):
            n = (x * 7 + y * 13 + (x * y) % 5) % 11
            if n == 0:
                p[x, y] = rgb(b)
            elif n == 5 and (x + y) % 3 == 0:
                p[x, y] = rgb(c)
    return img


def paste_px(img, px, pal, ox, oy, transparent=True):
    p = img.load()
    for y, row in enumerate(px):
        for x, v in enumerate(row):
            if v == 0 and transparent:
                continue
            p[ox + x, oy + y] = rgb(pal[v])


def previews(hero, town, tiles, cursor, base, maps):
    m1, m2 = maps[0][0], maps[1][0]
    pal = m1[:120] + base[120:]
    grounds = [
        (m1[8 + 3], m1[8 + 2], m1[8 + 5]),      # grass
        (m1[80 + 4], m1[80 + 3], m1[80 + 5]),   # stone
        (m2[8 + 3], m2[8 + 1], m2[8 + 5]),      # floorboards
    ]
    frames = hero + town
    w = 16 * len(frames) + 8
    sheet = Image.new("RGB", (w, 3 * 24), (0, 0, 0))
    for g, cols in enumerate(grounds):
        sheet.paste(textured(w, 24, *cols), (0, g * 24))
        for k, f in enumerate(frames):
            paste_px(sheet, f, pal, 4 + 16 * k, g * 24 + 4)
    sheet.resize((w * 4, sheet.height * 4), Image.NEAREST).save("/tmp/sprites_preview.png")

    # Walk cycle: every facing, the two steps laid out as the map would show them.
    walk = Image.new("RGB", (8 * 20 + 4, 3 * 22), (0, 0, 0))
    walk.paste(textured(walk.width, walk.height, *grounds[0]), (0, 0))
    for row, sheet_frames in enumerate([hero, town[:8], town[8:]]):
        for k, f in enumerate(sheet_frames):
            paste_px(walk, f, pal, 4 + 20 * k, 3 + row * 22)
    walk.resize((walk.width * 6, walk.height * 6), Image.NEAREST).save("/tmp/walk_preview.png")

    # Animated walk, hero walking right then down.
    gif = []
    for k in range(16):
        im = textured(48, 24, *grounds[0])
        facing = [0, 4, 2, 6][k // 4]
        paste_px(im, hero[facing + (k % 2)], pal, 16, 4)
        gif.append(im.resize((48 * 6, 24 * 6), Image.NEAREST))
    gif[0].save("/tmp/walk.gif", save_all=True, append_images=gif[1:], duration=260, loop=0)

    # Window of 100 x 40 (25 x 10 tiles) on a map-like backdrop, with the cursor.
    win = textured(140, 72, *grounds[0])
    tw, th = 25, 10
    for ty in range(th):
        for tx in range(tw):
            col = 0 if tx == 0 else (2 if tx == tw - 1 else 1)
            rowk = 0 if ty == 0 else (2 if ty == th - 1 else 1)
            paste_px(win, tiles[rowk * 3 + col], pal, 20 + tx * 4, 16 + ty * 4, transparent=False)
    paste_px(win, cursor, pal, 26, 26)
    draw_strokes(win, 44, 28, pal)
    win.resize((win.width * 4, win.height * 4), Image.NEAREST).save("/tmp/window_preview.png")

    # Palette swatches: map1, map2, map3, mapBase, start-up.
    sw = Image.new("RGB", (16 * 5 * 8, 16 * 8 * 1), (0, 0, 0))
    for n, p in enumerate([maps[0][0] + base[120:], maps[1][0] + base[120:],
                           maps[2][0] + base[120:], base, startup_palette()]):
        for i, c in enumerate(p):
            x = n * 128 + (i % 8) * 16
            y = (i // 8) * 4
            sw.paste(rgb(c), (x, y, x + 16, y + 4))
    sw.resize((sw.width * 2, sw.height * 2), Image.NEAREST).save("/tmp/palettes_preview.png")


def draw_strokes(img, x0, y0, pal):
    # White blocky letter-like strokes to judge the cursor next to menu text.
    words = ["Items", "Equip", "Magic"]
    white = rgb(pal[255])
    p = img.load()
    for i, word in enumerate(words):
        x = x0
        for ch in word:
            for dy in range(7):
                for dx in range(4):
                    if (ord(ch) * (dx + 3) + dy * 5) % 3 and not (dy == 0 and dx == 3):
                        p[x + dx, y0 + i * 10 + dy] = white
            x += 6


if __name__ == "__main__":
    build()
