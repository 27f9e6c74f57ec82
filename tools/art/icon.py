#!/usr/bin/env python3
"""The desktop icon: Tobin standing in one of the game's blue text-box windows
over a strip of village grass, drawn at 32 x 32 and enlarged pixel for pixel
to packaging/velmora-64.png and packaging/velmora-256.png.

Run from anywhere with /usr/bin/python3 (needs Pillow).
"""
from pathlib import Path

from PIL import Image

import art_common

ROOT = Path(art_common.ROOT)
HERO = ROOT / "src/assets/art/sprites/hero.png"
OUT = ROOT / "packaging"

SIZE = 32
FACING_DOWN = 4  # the hero sheet holds eight 16 x 17 frames
OUTLINE = (16, 16, 40, 255)
BORDER = (252, 252, 252, 255)
INTERIOR = (0, 0, 168, 255)
GRASS = [(36, 124, 40, 255), (56, 152, 48, 255)]


def draw_icon():
    icon = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    pixels = icon.load()
    # The window, with rounded corners as the game's frame tiles have.
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            corner = (x in (1, SIZE - 2)) and (y in (1, SIZE - 2))
            if corner:
                continue
            edge = x in (1, SIZE - 2) or y in (1, SIZE - 2)
            inner_edge = x in (2, SIZE - 3) or y in (2, SIZE - 3)
            if edge:
                pixels[x, y] = OUTLINE
            elif inner_edge:
                pixels[x, y] = BORDER
            elif y >= 22:
                pixels[x, y] = GRASS[(x * 3 + y * 5) % 7 == 0]
            else:
                pixels[x, y] = INTERIOR
    sheet = Image.open(HERO)
    palette = sheet.getpalette()
    frame = sheet.crop((FACING_DOWN * 16, 0, FACING_DOWN * 16 + 16, 17))
    left, top = (SIZE - 16) // 2, 9
    for y in range(17):
        for x in range(16):
            index = frame.getpixel((x, y))
            if index == 0:  # transparent in the game's images
                continue
            r, g, b = palette[index * 3:index * 3 + 3]
            pixels[left + x, top + y] = (r, g, b, 255)
    return icon


def main():
    icon = draw_icon()
    OUT.mkdir(exist_ok=True)
    for size in (64, 256):
        icon.resize((size, size), Image.NEAREST).save(OUT / f"velmora-{size}.png", optimize=True)


if __name__ == "__main__":
    main()
