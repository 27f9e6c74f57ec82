"""What the art scripts share: where the repository is, the DAC's 6-bit
colours as 8 bits, GIMP palettes, and indexed PNGs that must read back with
the same indices."""

import os

from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def repo_path(*parts):
    return os.path.join(ROOT, *parts)


def to8(c):
    """6-bit DAC value -> 8-bit value that converts back exactly."""
    return (c << 2) | (c >> 4)


def read_gpl(path):
    """The colours (8-bit) and names of a GIMP palette."""
    colours, names = [], []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) < 4 or not parts[0].isdigit():
                continue
            colours.append((int(parts[0]), int(parts[1]), int(parts[2])))
            names.append(" ".join(parts[3:]))
    return colours, names


def save_indexed(path, w, h, pixels, flat_palette):
    """An 8-bit indexed PNG of w x h indices, checked by reading it back."""
    assert len(pixels) == w * h, path
    img = Image.new("P", (w, h))
    img.putpalette(flat_palette)
    img.putdata(list(pixels))
    os.makedirs(os.path.dirname(str(path)) or ".", exist_ok=True)
    img.save(path, optimize=False)
    back = Image.open(path)
    assert back.mode == "P" and back.size == (w, h), path
    assert list(back.getdata()) == list(pixels), "indices changed in %s" % path
    return back
