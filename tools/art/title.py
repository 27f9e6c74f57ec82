#!/usr/bin/env python3
"""Title-sequence art for Velmora: palettes, team logo mask, credits picture
and textures, the title panel and the band that scrolls behind it.

Run with /usr/bin/python3 (needs Pillow). Running it rewrites
every output from the code and the letter maps at the bottom of this file;
the outputs are the sources now (tools/art/README.md). `--preview` also writes enlarged RGB
previews to /tmp/velmora_title/.

Letter maps: '#' is a letter pixel, '.' is empty. They started as a bold
book face traced at size; edit them freely, all shading is derived from them.
"""
import math
import random
import sys
from pathlib import Path

from PIL import Image

import art_common

ROOT = Path(art_common.ROOT)
PAL_DIR = ROOT / "src/assets/art/palettes"
ART_DIR = ROOT / "src/assets/art/title"
BAND_PATH = ROOT / "data/title/band.png"
PREVIEW_DIR = Path("/tmp/velmora_title")


# --------------------------------------------------------------------------
# Palette helpers. Everything is authored in 6-bit DAC values.

c8 = art_common.to8


def c6(v):
    return (v * 63 + 127) // 255


def lerp(a, b, t):
    return a + (b - a) * t


def ramp(keys, n):
    """n colours along keys [(pos 0..1, (r, g, b)), ...], 6-bit, rounded."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        for (p0, k0), (p1, k1) in zip(keys, keys[1:]):
            if p0 <= t <= p1:
                u = (t - p0) / (p1 - p0) if p1 > p0 else 0.0
                out.append(tuple(int(lerp(a, b, u) + 0.5) for a, b in zip(k0, k1)))
                break
    assert len(out) == n
    return out


class Palette:
    def __init__(self, name):
        self.name = name
        self.rgb = [(0, 0, 0)] * 256
        self.names = ["unused"] * 256
        self.names[0] = "black"

    def put(self, start, colours, label):
        for i, col in enumerate(colours):
            assert all(0 <= c <= 63 for c in col), (label, col)
            self.rgb[start + i] = col
            self.names[start + i] = f"{label} {i}"
        return range(start, start + len(colours))

    def flat8(self):
        return [c8(c) for col in self.rgb for c in col]

    def write_gpl(self, path):
        lines = ["GIMP Palette", f"Name: {self.name}", "Columns: 16", "#"]
        for col, nm in zip(self.rgb, self.names):
            r, g, b = (c8(c) for c in col)
            lines.append(f"{r:3d} {g:3d} {b:3d}\t{nm}")
        path.write_text("\n".join(lines) + "\n")
        # The loader reads 8-bit values back into the DAC; make sure they survive.
        back = [tuple(c6(int(v)) for v in ln.split("\t")[0].split())
                for ln in path.read_text().splitlines()[4:]]
        assert back == self.rgb, path


def save_indexed(path, w, h, pix, pal):
    back = art_common.save_indexed(path, w, h, pix, pal.flat8())
    assert back.getpalette()[:768] == pal.flat8(), f"palette changed in {path}"


def preview(name, w, h, pix, pal, scale):
    if not PREVIEW:
        return
    PREVIEW_DIR.mkdir(parents=True, exist_ok=True)
    im = Image.new("P", (w, h))
    im.putpalette(pal.flat8())
    im.putdata(pix)
    im.convert("RGB").resize((w * scale, h * scale), Image.NEAREST).save(PREVIEW_DIR / name)


PREVIEW = "--preview" in sys.argv


# --------------------------------------------------------------------------
# Fire palette: black -> red -> orange -> yellow -> white, never decreasing.

FIRE_RED = [(0, 0), (2, 0), (3, 1), (32, 13), (64, 27), (96, 41), (128, 50), (160, 59),
            (175, 63), (255, 63)]
FIRE_GREEN = [(0, 0), (97, 0), (98, 1), (128, 19), (160, 46), (175, 61), (209, 61),
              (210, 62), (250, 62), (251, 63), (255, 63)]
FIRE_BLUE = [(0, 0), (176, 0), (177, 1), (200, 19), (240, 50), (255, 63)]


def curve(points, i):
    for (i0, v0), (i1, v1) in zip(points, points[1:]):
        if i0 <= i <= i1:
            return v0 if i1 == i0 else int(v0 + (v1 - v0) * (i - i0) / (i1 - i0) + 0.5)
    raise ValueError(i)


def fire_palette():
    pal = Palette("firePalette")
    cols = [(curve(FIRE_RED, i), curve(FIRE_GREEN, i), curve(FIRE_BLUE, i)) for i in range(256)]
    pal.put(0, cols, "fire")
    pal.names[0] = "black"

    r, g, b = zip(*cols)
    for comp in (r, g, b):
        assert all(x <= y for x, y in zip(comp, comp[1:])), "fire palette must not decrease"
    assert all(r[i] == 0 for i in range(3)) and r[3] > 0
    assert r[96] == 41 and r[175] == 63 and all(v == 63 for v in r[175:])
    assert all(v == 0 for v in g[:98]) and g[98] == 1 and g[175] == 61
    assert all(v == 61 for v in g[175:210]) and all(v == 62 for v in g[210:251])
    assert all(v == 63 for v in g[251:])
    assert all(v == 0 for v in b[:177]) and b[177] == 1 and b[255] == 63
    telling = {0: (0, 0, 0), 32: (13, 0, 0), 64: (27, 0, 0), 96: (41, 0, 0),
               128: (50, 19, 0), 160: (59, 46, 0), 175: (63, 61, 0), 200: (63, 61, 19),
               240: (63, 62, 50), 255: (63, 63, 63)}
    for i, col in telling.items():
        assert cols[i] == col, (i, cols[i], col)
    return pal


# --------------------------------------------------------------------------
# Masks and fields (plain lists; images here are small).

class Grid:
    def __init__(self, w, h, fill=0.0):
        self.w, self.h = w, h
        self.v = [fill] * (w * h)

    def __getitem__(self, xy):
        x, y = xy
        x = min(max(x, 0), self.w - 1)
        y = min(max(y, 0), self.h - 1)
        return self.v[y * self.w + x]

    def __setitem__(self, xy, val):
        self.v[xy[1] * self.w + xy[0]] = val

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h


def parse_map(text):
    rows = [ln for ln in text.strip("\n").split("\n")]
    w = max(len(r) for r in rows)
    g = Grid(w, len(rows))
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch == "#":
                g[x, y] = 1
    return g


def place(mask, w, h, ox, oy):
    g = Grid(w, h)
    for y in range(mask.h):
        for x in range(mask.w):
            if mask[x, y] and g.inside(x + ox, y + oy):
                g[x + ox, y + oy] = 1
    return g


def distance(mask, want):
    """Chamfer distance (px) from each pixel with mask == want to the nearest
    pixel that differs. Pixels that differ get 0."""
    w, h = mask.w, mask.h
    big = 1e9
    d = [0.0 if (mask.v[i] != 0) != want else big for i in range(w * h)]
    a, b = 1.0, 1.4142
    for y in range(h):
        for x in range(w):
            i = y * w + x
            if d[i] == 0:
                continue
            best = d[i]
            if x > 0: best = min(best, d[i - 1] + a)
            if y > 0:
                best = min(best, d[i - w] + a)
                if x > 0: best = min(best, d[i - w - 1] + b)
                if x < w - 1: best = min(best, d[i - w + 1] + b)
            d[i] = best
    for y in range(h - 1, -1, -1):
        for x in range(w - 1, -1, -1):
            i = y * w + x
            if d[i] == 0:
                continue
            best = d[i]
            if x < w - 1: best = min(best, d[i + 1] + a)
            if y < h - 1:
                best = min(best, d[i + w] + a)
                if x < w - 1: best = min(best, d[i + w + 1] + b)
                if x > 0: best = min(best, d[i + w - 1] + b)
            d[i] = best
    g = Grid(w, h)
    g.v = [min(x, 999.0) for x in d]
    return g


def blur(g, passes=1):
    for _ in range(passes):
        out = Grid(g.w, g.h)
        for y in range(g.h):
            for x in range(g.w):
                s = 0.0
                for dy, dx, k in ((0, 0, 4), (0, -1, 2), (0, 1, 2), (-1, 0, 2), (1, 0, 2),
                                  (-1, -1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, 1)):
                    s += g[x + dx, y + dy] * k
                out[x, y] = s / 16
        g = out
    return g


def light(height, x, y, strength=1.0):
    """Lambert-ish term for light from the top-left: > 0 lit, < 0 shade."""
    gx = (height[x + 1, y] - height[x - 1, y]) * 0.5 * strength
    gy = (height[x, y + 1] - height[x, y - 1]) * 0.5 * strength
    # Normal (-gx, -gy, 1), light (-1, -1, 1.2) normalised; subtract the flat term.
    n = math.sqrt(gx * gx + gy * gy + 1)
    lx, ly, lz = -1, -1, 1.2
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    dot = (-gx * lx - gy * ly + lz) / (n * ln)
    return dot - lz / ln


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def pick(rng_indices, t):
    """Colour index for t in 0..1 within a ramp of indices."""
    n = len(rng_indices)
    return rng_indices[min(n - 1, max(0, int(t * n)))]


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def pick_dither(ramp_idx, t, x, y, amount=0.5):
    """Like pick, with a touch of ordered dither between neighbouring steps."""
    n = len(ramp_idx)
    f = t * n - 0.5 + (BAYER4[y & 3][x & 3] / 16 - 0.5) * amount
    return ramp_idx[min(n - 1, max(0, int(round(f))))]


# --------------------------------------------------------------------------
# Periodic noise for the band and the textures.

class PeriodicNoise:
    """Smooth value noise that repeats every `period` px in x."""

    def __init__(self, seed, period, cell_x, cell_y, height):
        assert period % cell_x == 0
        rng = random.Random(seed)
        self.nx = period // cell_x
        self.ny = height // cell_y + 3
        self.cx, self.cy = cell_x, cell_y
        self.lat = [[rng.random() for _ in range(self.nx)] for _ in range(self.ny)]

    def __call__(self, x, y):
        gx, gy = x / self.cx, y / self.cy
        ix, iy = math.floor(gx), math.floor(gy)
        fx, fy = gx - ix, gy - iy
        sx = fx * fx * (3 - 2 * fx)
        sy = fy * fy * (3 - 2 * fy)

        def at(i, j):
            return self.lat[min(max(j, 0), self.ny - 1)][i % self.nx]

        a = lerp(at(ix, iy), at(ix + 1, iy), sx)
        b = lerp(at(ix, iy + 1), at(ix + 1, iy + 1), sx)
        return lerp(a, b, sy)


def fbm(noises, x, y):
    total, norm = 0.0, 0.0
    amp = 1.0
    for n in noises:
        total += n(x, y) * amp
        norm += amp
        amp *= 0.5
    return total / norm


# --------------------------------------------------------------------------
# Title palette: lava for the band, slate and gold for the panel.
# 255 belongs to the game (the title lines pulse it), so the art stays off it.

def title_palette():
    pal = Palette("titlePalette")
    lava = pal.put(1, ramp([(0.00, (3, 0, 1)), (0.18, (14, 1, 2)), (0.38, (34, 4, 1)),
                            (0.55, (52, 14, 0)), (0.70, (62, 30, 2)), (0.84, (63, 47, 10)),
                            (0.94, (63, 59, 32)), (1.00, (63, 63, 52))], 32), "lava")
    stone = pal.put(33, ramp([(0.00, (2, 2, 4)), (0.20, (7, 7, 11)), (0.45, (16, 16, 21)),
                              (0.70, (29, 28, 33)), (0.88, (43, 42, 45)),
                              (1.00, (56, 55, 55))], 32), "slate")
    gold = pal.put(65, ramp([(0.00, (5, 2, 1)), (0.20, (16, 8, 2)), (0.42, (33, 20, 5)),
                             (0.62, (48, 33, 10)), (0.80, (58, 46, 18)), (0.92, (63, 57, 33)),
                             (1.00, (63, 63, 52))], 24), "gold")
    gem = pal.put(89, ramp([(0.00, (1, 1, 6)), (0.30, (3, 6, 24)), (0.60, (10, 22, 48)),
                            (0.85, (30, 46, 62)), (1.00, (56, 60, 63))], 16), "sapphire")
    pal.rgb[255] = (63, 63, 63)
    pal.names[255] = "title lines (set by game)"
    return pal, list(lava), list(stone), list(gold), list(gem)


def credits_palette():
    pal = Palette("creditsPalette")
    gold = pal.put(1, ramp([(0.00, (4, 2, 1)), (0.16, (13, 6, 2)), (0.36, (30, 17, 4)),
                            (0.56, (46, 31, 9)), (0.74, (57, 44, 16)), (0.88, (62, 55, 30)),
                            (1.00, (63, 63, 52))], 32), "gold")
    ruby = pal.put(33, ramp([(0.00, (5, 0, 2)), (0.30, (20, 1, 5)), (0.60, (42, 5, 8)),
                             (0.82, (58, 22, 18)), (1.00, (63, 52, 48))], 16), "ruby")
    return pal, list(gold), list(ruby)


def story_palette():
    pal = Palette("storyPalette")
    silver = pal.put(1, ramp([(0.00, (3, 4, 9)), (0.18, (9, 11, 21)), (0.40, (20, 24, 35)),
                              (0.60, (34, 38, 47)), (0.78, (46, 50, 56)), (0.90, (55, 58, 61)),
                              (1.00, (62, 63, 63))], 32), "blue silver")
    return pal, list(silver)


# --------------------------------------------------------------------------
# Team logo mask: only zero / nonzero matters to the fire glow.

def team_logo(fire):
    W, H = 189, 34
    m = parse_map(LOGO_MAP)
    g = place(m, W, H, (W - m.w) // 2, (H - m.h) // 2)
    pix = [255 if v else 0 for v in g.v]
    save_indexed(ART_DIR / "teamLogoMask.png", W, H, pix, fire)
    preview("teamLogoMask.png", W, H, pix, fire, 4)


# --------------------------------------------------------------------------
# Gold relief: a height field plus a base tone, lit from the top-left.

def shade_relief(height, base, ramp_idx, x, y, strength, gain):
    t = base + light(height, x, y, strength) * gain
    return pick(ramp_idx, clamp01(t))


def sparkle(pix, w, h, cx, cy, arm, ramp_idx):
    """Four-point glint, hand-style: white core, arms fading out."""
    top = ramp_idx[-1]
    pix[cy * w + cx] = top
    for k in range(1, arm + 1):
        tone = ramp_idx[len(ramp_idx) - 1 - k * 3] if k > 1 else ramp_idx[-2]
        for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
            x, y = cx + dx, cy + dy
            if 0 <= x < w and 0 <= y < h:
                cur = pix[y * w + x]
                pix[y * w + x] = max(cur, tone) if cur in ramp_idx else tone
    for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        x, y = cx + dx, cy + dy
        cur = pix[y * w + x]
        pix[y * w + x] = max(cur, ramp_idx[-6]) if cur in ramp_idx else ramp_idx[-8]


def credits_picture(pal, gold, ruby):
    W, H = 235, 93
    m = parse_map(CREDITS_MAP)
    ox, oy = (W - m.w) // 2, 36
    letters = place(m, W, H, ox, oy)
    top, bottom = oy, oy + m.h - 1

    height = Grid(W, H)
    base = Grid(W, H)
    mat = Grid(W, H)          # 0 black, 1 gold, 2 ruby

    # Letters: a 3 px bevel rising to a flat face.
    din = distance(letters, True)
    for y in range(H):
        for x in range(W):
            if letters[x, y]:
                height[x, y] = min(din[x, y], 3.0) / 3.0 * 2.2
                t = (y - top) / (bottom - top)
                # Chrome-style gold: bright sky above a dark horizon, warm floor below.
                if t < 0.52:
                    b = 0.88 - 0.30 * (t / 0.52) ** 1.5
                else:
                    b = 0.40 + 0.42 * ((t - 0.52) / 0.48) ** 0.8
                base[x, y] = b
                mat[x, y] = 1

    # Crest above the name: a ruby lozenge in a gold setting on a tapered rule.
    cx, cy = W // 2, 16
    for y in range(H):
        for x in range(W):
            dx, dy = x - cx, y - cy
            r_gem = abs(dx) / 9.5 + abs(dy) / 13.0
            r_set = abs(dx) / 12.5 + abs(dy) / 16.0
            if r_gem <= 1.0:
                mat[x, y] = 2
                # Facets: table in the middle, four bevels around it.
                if r_gem < 0.45:
                    f = 0.70 - 0.25 * (dy + dx * 0.3) / 13
                elif dx <= 0 and dy <= 0:
                    f = 0.85
                elif dx > 0 and dy <= 0:
                    f = 0.58
                elif dx <= 0:
                    f = 0.38
                else:
                    f = 0.16
                base[x, y] = f
            elif r_set <= 1.0:
                mat[x, y] = 1
                u = (r_set - 0.78) / 0.22     # 0 inner edge .. 1 outer edge
                height[x, y] = 1.6 * math.sin(math.pi * clamp01(u))
                base[x, y] = 0.62
    for side in (-1, 1):
        for x in range(W):
            dist = abs(x - cx)
            if dist < 14 or dist > 104:
                continue
            ht = lerp(2.2, 0.7, (dist - 14) / 90)
            for y in range(cy - 4, cy + 5):
                if (x - cx) * side <= 0:
                    continue
                dy = abs(y - cy)
                if dy <= ht + 0.25:
                    mat[x, y] = 1
                    height[x, y] = 1.4 * math.sqrt(max(0.0, 1 - (dy / (ht + 0.5)) ** 2))
                    base[x, y] = 0.58
        # Beads on the rule: one near the end, one at the tip.
        for bx, rad in ((cx + side * 100, 2.6), (cx + side * 62, 1.9), (cx + side * 34, 1.9)):
            for y in range(cy - 4, cy + 5):
                for x in range(int(bx) - 4, int(bx) + 5):
                    r = math.hypot(x - bx, y - cy)
                    if r <= rad + 0.3:
                        mat[x, y] = 1
                        height[x, y] = 1.8 * math.sqrt(max(0.0, 1 - (r / (rad + 0.6)) ** 2))
                        base[x, y] = 0.6

    # A thin underline that tapers both ways, under the name.
    uy = bottom + 6
    for x in range(W):
        dist = abs(x - cx)
        if dist > 80:
            continue
        ht = lerp(1.3, 0.2, dist / 80)
        for y in range(uy - 2, uy + 3):
            if abs(y - uy) <= ht:
                mat[x, y] = 1
                height[x, y] = 1.0
                base[x, y] = 0.55 + 0.1 * (1 - dist / 80)

    hb = blur(height, 1)
    pix = [0] * (W * H)
    for y in range(H):
        for x in range(W):
            k = mat[x, y]
            if k == 1:
                pix[y * W + x] = shade_relief(hb, base[x, y], gold, x, y, 1.0, 0.9)
            elif k == 2:
                t = base[x, y] + light(hb, x, y, 0.6) * 0.3
                pix[y * W + x] = pick(ruby, clamp01(t))
    # Dark rim around everything so the gold stands off the black screen.
    for y in range(H):
        for x in range(W):
            if mat[x, y]:
                continue
            near = any(mat[x + dx, y + dy] and mat.inside(x + dx, y + dy)
                       for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if near:
                pix[y * W + x] = gold[1]
    # Glints on the gem and the name.
    for gx, gy, arm in SPARKLES_CREDITS:
        sparkle(pix, W, H, gx, gy, arm, gold)
    pix[(cy - 6) * W + cx - 2] = ruby[-1]
    pix[(cy - 5) * W + cx - 2] = ruby[-3]
    pix[(cy - 6) * W + cx - 1] = ruby[-3]
    assert max(pix) < 256
    save_indexed(ART_DIR / "creditsPicture.png", W, H, pix, pal)
    preview("creditsPicture.png", W, H, pix, pal, 3)
    return pix


SPARKLES_CREDITS = [(15, 39, 4), (52, 51, 3), (199, 38, 3)]


# --------------------------------------------------------------------------
# Letter textures. Each big letter shows a 17x16 patch from a random offset,
# so the look has to hold everywhere: soft horizontal bands, a slow diagonal
# sheen and faint brushed streaks, never dark enough to meet the shadow.

def metal_texture(w, h, ramp_idx, seed, period, lo, hi, sheen_period):
    streak = PeriodicNoise(seed, 72, 24, 1, h)
    fine = PeriodicNoise(seed + 1, 72, 6, 2, h)
    pix = []
    for y in range(h):
        for x in range(w):
            ph = (y / period + 0.12 * math.sin(2 * math.pi * y / (period * 2.7))) % 1.0
            # Bright lip near the top of each band, slow fall, darker trough.
            band = 0.5 + 0.5 * math.cos(2 * math.pi * (ph - 0.18))
            glint = math.exp(-((ph - 0.16) / 0.07) ** 2)
            sheen = 0.5 + 0.5 * math.sin(2 * math.pi * (x + 0.8 * y) / sheen_period)
            t = (0.62 * band + 0.22 * sheen + 0.35 * glint
                 + 0.16 * (streak(x, y) - 0.5) + 0.06 * (fine(x, y) - 0.5))
            t = lo + (hi - lo) * clamp01(t / 1.05)
            pix.append(pick(ramp_idx, t))
    return pix


def credits_texture(pal, gold):
    W, H = 71, 73
    pix = metal_texture(W, H, gold, 11, 17.0, 0.40, 1.0, 53.0)
    assert 0 not in pix
    save_indexed(ART_DIR / "creditsTexture.png", W, H, pix, pal)
    preview("creditsTexture.png", W, H, pix, pal, 6)
    return pix


def story_texture(pal, silver):
    W, H = 71, 71
    pix = metal_texture(W, H, silver, 23, 21.0, 0.30, 1.0, 61.0)
    assert 0 not in pix
    save_indexed(ART_DIR / "storyTexture.png", W, H, pix, pal)
    preview("storyTexture.png", W, H, pix, pal, 6)
    return pix


# --------------------------------------------------------------------------
# Title panel: a slate plaque in a gold moulding, the name cut clean through.
# Index 0 is the cut (the game skips it and the band shows).

PANEL_W, PANEL_H = 254, 70
FRAME = 6                       # moulding width
NAME_AT = (12, 9)               # top-left of the cut letters in the panel
# Moulding cross-section from the outer edge inwards (height per px).
FRAME_PROFILE = [0.1, 1.0, 1.45, 1.25, 0.45, 0.95]
FIELD_HEIGHT = 0.35
CUT_BEVEL = 3.0                 # px of bevel around each cut letter
# A lip standing up round each cut, so the cut reads lit top-left and dark
# bottom-right; set False for a chamfer sinking into the cut (the reverse).
CUT_LIP = True
CUT_RISE = 0.9 if CUT_LIP else -1.2


def title_panel(pal, lava, stone, gold, gem):
    W, H = PANEL_W, PANEL_H
    m = parse_map(VELMORA_MAP)
    hole = place(m, W, H, *NAME_AT)
    # The cut must stay over the band (panel rows 8..55, columns 0..251).
    for y in range(H):
        for x in range(W):
            if hole[x, y]:
                assert 8 <= y <= 55 and 0 <= x <= 251, (x, y)

    grain = [PeriodicNoise(31, 256, 16, 8, H), PeriodicNoise(32, 256, 8, 4, H),
             PeriodicNoise(33, 256, 4, 2, H), PeriodicNoise(34, 256, 2, 2, H)]
    tone = PeriodicNoise(35, 256, 32, 16, H)
    dout = distance(hole, False)

    height = Grid(W, H)
    base = Grid(W, H)
    mat = Grid(W, H)            # 0 cut, 1 slate, 2 gold, 3 sapphire
    for y in range(H):
        for x in range(W):
            e = min(x, y, W - 1 - x, H - 1 - y)
            if hole[x, y]:
                height[x, y] = FIELD_HEIGHT + CUT_RISE
                continue
            if e < FRAME:
                mat[x, y] = 2
                height[x, y] = FRAME_PROFILE[e]
                base[x, y] = 0.55
                continue
            mat[x, y] = 1
            g = fbm(grain, x, y)
            h = FIELD_HEIGHT + 0.45 * (g - 0.5)
            d = dout[x, y]
            if d <= CUT_BEVEL:
                h += CUT_RISE * (1 - d / CUT_BEVEL) ** 1.3
            height[x, y] = h
            tn = tone(x, y)
            b = 0.38 + 0.16 * (tn - 0.5) + 0.10 * (g - 0.5)
            b += 0.03 * math.sin(y * 0.8 + 6 * tn)          # faint bedding
            # The moulding shades the slate next to it, more so top and left.
            de = e - FRAME
            if de < 4:
                b -= 0.10 * (1 - de / 4)
            if y - FRAME < 3 or x - FRAME < 3:
                b -= 0.06 * (1 - min(y - FRAME, x - FRAME) / 3)
            base[x, y] = b
    # Pits and flecks so the slate has a grain to it.
    rng = random.Random(36)
    for _ in range(260):
        x, y = rng.randrange(FRAME + 1, W - FRAME - 1), rng.randrange(FRAME + 1, H - FRAME - 1)
        if mat[x, y] == 1 and dout[x, y] > CUT_BEVEL + 1:
            if rng.random() < 0.6:
                height[x, y] -= 0.5
            else:
                base[x, y] += 0.12

    # Incised rules under the name, left and right of the medallion.
    ry = 59
    for x in range(FRAME + 8, W - FRAME - 8):
        if abs(x - W // 2) < 20:
            continue
        fade = min(1.0, (abs(x - W // 2) - 20) / 6, (W - FRAME - 8 - x) / 6, (x - FRAME - 8) / 6)
        height[x, ry] -= 0.9 * fade
        height[x, ry + 1] -= 0.3 * fade

    # Corner studs and the bottom medallion: gold domes with a sapphire heart.
    def dome(cx, cy, rx, ry_, gem_r):
        for y in range(int(cy - ry_ - 1), int(cy + ry_ + 2)):
            for x in range(int(cx - rx - 1), int(cx + rx + 2)):
                if not mat.inside(x, y) or hole[x, y]:
                    continue
                r = math.hypot((x - cx) / rx, (y - cy) / ry_)
                if r <= 1.0:
                    mat[x, y] = 2
                    height[x, y] = 1.0 + 1.6 * math.sqrt(1 - r * r)
                    base[x, y] = 0.58
                    if r * max(rx, ry_) <= gem_r:
                        mat[x, y] = 3
                        base[x, y] = 0.5

    for cx, cy in ((5.5, 5.5), (W - 6.5, 5.5), (5.5, H - 6.5), (W - 6.5, H - 6.5)):
        dome(cx, cy, 6.2, 6.2, 2.6)
    dome(W / 2 - 0.5, 60.5, 13.0, 8.0, 4.6)
    for s in (-1, 1):
        dome(W / 2 - 0.5 + s * 18, 60.5, 3.2, 3.2, 0)

    hb = blur(height, 1)
    pix = [0] * (W * H)
    for y in range(H):
        for x in range(W):
            k = mat[x, y]
            if k == 0:
                continue
            s = light(hb, x, y, 1.0)
            if k == 1:
                t = base[x, y] + s * 0.75
                pix[y * W + x] = pick_dither(stone, clamp01(t) * 0.92 + 0.03, x, y, 0.6)
            elif k == 2:
                pix[y * W + x] = pick(gold, clamp01(base[x, y] + s * 1.1))
            else:
                pix[y * W + x] = pick(gem, clamp01(base[x, y] + s * 0.9))
    # Sapphire glints and a dark seam where the moulding meets the slate.
    for cx, cy in ((4, 4), (W - 8, 4), (4, H - 8), (W - 8, H - 8), (W // 2 - 3, 57)):
        pix[cy * W + cx] = gem[-1]
    for y in range(FRAME, H - FRAME):
        for x in (FRAME, W - FRAME - 1):
            if mat[x, y] == 1:
                pix[y * W + x] = stone[1]
    for x in range(FRAME, W - FRAME):
        for y in (FRAME, H - FRAME - 1):
            if mat[x, y] == 1:
                pix[y * W + x] = stone[1]

    assert all(p != 255 for p in pix)
    assert all((p == 0) == bool(hole.v[i]) for i, p in enumerate(pix))
    save_indexed(ART_DIR / "titlePanel.png", W, H, pix, pal)
    return pix


# --------------------------------------------------------------------------
# Band: drifting lava crust with glowing seams. Repeats every 32 px in x.

BAND_W, BAND_H = 32, 48


def lava_band(pal, lava):
    W, H = BAND_W, BAND_H
    rng = random.Random(7)
    # One crust plate per 16x16 cell; seams are where two plates nearly tie.
    plates = [(cx + rng.uniform(1, 15), cy + rng.uniform(1, 15))
              for cy in range(0, H, 16) for cx in range(0, W, 16)]
    churn = [PeriodicNoise(8, W, 16, 12, H), PeriodicNoise(9, W, 8, 6, H),
             PeriodicNoise(10, W, 4, 4, H)]
    pools = [PeriodicNoise(11, W, 16, 16, H), PeriodicNoise(12, W, 8, 8, H)]
    pix = []
    for y in range(H):
        # Hottest along the middle of the flow, cooler crust top and bottom.
        heat = 0.6 + 0.4 * math.sin(math.pi * (y + 0.5) / H)
        for x in range(W):
            wx = x + 5.0 * (fbm(churn, x, y) - 0.5)
            wy = y + 5.0 * (fbm(churn, x + 11, y + 7) - 0.5)
            ds = sorted(math.hypot((wx - px + W / 2) % W - W / 2, wy - py)
                        for px, py in plates)      # wrapped in x so it tiles
            seam = ds[1] - ds[0]
            glow = math.exp(-seam / 1.6)
            halo = math.exp(-seam / 5.5)
            crust = 0.08 + 0.22 * fbm(churn, x, y + 20)
            molten = max(0.0, fbm(pools, x, y) - 0.55) * 1.6
            t = crust + heat * (0.75 * glow + 0.3 * halo) + molten * 0.8
            pix.append(pick_dither(lava, clamp01(t), x, y, 0.5))
    assert 0 not in pix and 255 not in pix
    save_indexed(BAND_PATH, W, H, pix, pal)
    wide = [pix[y * W + x % W] for y in range(H) for x in range(W * 4)]
    preview("band.png", W * 4, H, wide, pal, 5)
    return pix


def title_screen_preview(pal, panel, band):
    """Compose the title screen the way the game does and enlarge it."""
    if not PREVIEW:
        return
    W, H = 320, 200
    scr = [0] * (W * H)
    for y in range(40, 88):
        for x in range(32, 284):
            scr[y * W + x] = band[(y - 40) * BAND_W + (x - 32) % BAND_W]
    for y in range(PANEL_H):
        for x in range(PANEL_W):
            p = panel[y * PANEL_W + x]
            if p:
                scr[(y + 32) * W + x + 32] = p
    preview("titleScreen.png", W, H, scr, pal, 3)


def fire_preview(fire):
    if not PREVIEW:
        return
    pix = [i for y in range(16) for i in range(256)]
    preview("firePalette.png", 256, 16, pix, fire, 3)


def main():
    fire = fire_palette()
    title, lava, stone, gold_t, gem = title_palette()
    credits, gold, ruby = credits_palette()
    story, silver = story_palette()
    PAL_DIR.mkdir(parents=True, exist_ok=True)
    fire.write_gpl(PAL_DIR / "fire.gpl")
    title.write_gpl(PAL_DIR / "title.gpl")
    credits.write_gpl(PAL_DIR / "credits.gpl")
    story.write_gpl(PAL_DIR / "story.gpl")

    team_logo(fire)
    credits_picture(credits, gold, ruby)
    credits_texture(credits, gold)
    story_texture(story, silver)
    panel = title_panel(title, lava, stone, gold_t, gem)
    band = lava_band(title, lava)
    title_screen_preview(title, panel, band)
    fire_preview(fire)


# --------------------------------------------------------------------------
# Letter maps.

LOGO_MAP = """
..............................................................................................................................................................####.......................
...........#############.....................................................................................................................................######......................
........###################..................................................................................................................................######......................
......######################.......................................................................................................................#.........#######.....................
.....#########.......#######.....................................................................................................................####........#######.....................
....########...........#####...................................................................................................................######........######......................
...#######..............###...................................................................................................................######..........#####......................
..########..............###...................................................................................................................######...........##........................
..#######...............###...................................................................................................................######.....................................
.#######................###...................................................................................................................######.....................................
.#######.................##...........................................................................##........................#.............######.....................................
.#######............................##########............####...################..#########.......########............####..########.........######...........####..........##########..
########..........................#############.......########..#################..#########.....############.....#########.##########........###########..########........############..
#######..........................###############.....#########.#################...#########....#############.....#####################......############.#########.......#############..
#######.........................######....#######....################..#######........###.......##############....#####################.....#############.#########......######.....###..
#######........................######......#######......#############...######.......####.......##.....#######.......########...#######.....#############....######......#####......###..
#######........................######.......######......########..###...#######......####.......##......######.......######......######.......######.........######......#####.......##..
#######........................######.......######......#######....#.....######.....####........#.......######.......######......######.......######.........######......######......##..
#######.......................#######.......#######.....######...........######.....####................######.......######......######.......######.........######......#########.......
########......................#######.......#######.....######...........#######....###................#######.......######......######.......######.........######......#############...
########......................#######.......#######.....######............######...####............###########.......######......######.......######.........######......##############..
.#######......................#######.......#######.....######............#######..###..........##############.......######......######.......######.........######.......##############.
.########.....................#######.......#######.....######............#######..###.........########.######.......######......######.......######.........######........##############
.########.....................#######.......#######.....######.............######.####........######....######.......######......######.......######.........######..........############
..########....................#######.......#######.....######.............##########.........######....######.......######......######.......######.........######.............#########
..########.....................######.......######......######.............##########.........######....######.......######......######.......######.........######......###.......######
...########....................######.......######......######..............########..........######....######.......######......######.......######.........######......###.......######
....#########.............##...#######......######......######..............########..........######...#######.......######......######.......######.........######......###.......#####.
.....##########........#####....######.....######.......######...............#######..........################.......######......######.......###########....######......###.......#####.
......#####################.....#######...######........#######..............######...........#################......######......#######.......##########....#######.....#####....#####..
.......####################......##############......#############...........######...........#########.#########.############...#########.....#########..############...##############..
.........################.........############.......#############............#####............#######..#########.############...#########......#######...############...############....
............##########...............#######....................................................#####............................................#####......................#######......
"""

CREDITS_MAP = """
....................................................................................................................................................................................................####.............................
...............##############......................................................................................................................................................................######............................
............####################..................................................................................................................................................................########...........................
..........########################................................................................................................................................................................########...........................
.........##########################..............................................................................................................................................................##########..........................
.......############################.................................................................................................................................................####.........##########..........................
......############.......##########...............................................................................................................................................######.........##########..........................
.....###########............#######.............................................................................................................................................########..........########...........................
....##########...............######.............................................................................................................................................########..........########...........................
...##########.................#####.............................................................................................................................................########...........######............................
...#########..................####..............................................................................................................................................########.............##..............................
..##########..................####..............................................................................................................................................########.............................................
..#########...................####..............................................................................................................................................########.............................................
.##########...................####..............................................................................................................................................########.............................................
.#########....................####............##########.................####....##########...######...#####.#####..........########.................###....#######.............########..............####.............##########....
.#########..................................##############............#######..#####################...###########........############............#######.###########...........########...........#######...........##############..
.#########................................#################.......###########..#####################...###########......###############......#########################..........##############.###########.........################..
##########...............................###################......##################################...###########.....################......##########################........###############.###########........#################..
##########..............................#####################.....#################################....###########....##################.....##########################......################..###########........#################..
##########..............................########.....#########....####################..#########.........#####.......##################.....##########################......################..###########.......#######......#####..
##########.............................########......#########.......#################...########........######.......#####...###########.......########################....#################.....########.......#######.......####..
##########.............................########.......########.......#################...#########.......#####........####......#########.......##########.....#########.....################.....########.......######........####..
##########............................########........#########......##########...####...#########.......#####........####......#########.......#########......#########........########..........########.......#######.......####..
##########............................########........#########......#########.....##.....########......######.........##........########.......#########.......########........########..........########......##########.....####..
##########............................########........#########......########.............#########.....#####....................########.......#########.......########........########..........########.......#############.......
##########............................########.........########......########.............#########.....#####...................#########.......#########.......########........########..........########.......################....
##########...........................#########.........########......########..............########....#####................#############.......#########.......########........########..........########.......#################...
.#########...........................#########.........#########.....########..............#########...#####.............################.......#########.......########........########..........########.......##################..
.##########..........................#########.........#########.....########..............#########...#####...........##################.......#########.......########........########..........########........##################.
.##########..........................#########.........#########.....########...............########..#####...........###################.......#########.......########........########..........########........##################.
.##########..........................#########.........########......########...............#########.#####..........##########..########.......#########.......########........########..........########..........#################
..##########.........................#########.........########......########...............##############..........#########....########.......#########.......########........########..........########...........################
..##########..........................########.........########......########................#############..........########.....########.......#########.......########........########..........########.......###.....############
...##########.........................########.........########......########................#############..........########.....########.......#########.......########........########..........########.......####.......#########
...###########........................#########........########......########................############...........########.....########.......#########.......########........########..........########.......####........########
....###########..................#....#########.......########.......########.................###########...........########....#########.......#########.......########........########..........########.......####........########
....#############..............####....########.......########.......########.................##########............########...##########.......#########.......########........########..........########.......####........#######.
.....##############.........#######....#########......########.......########..................#########............#####################.......#########.......########........#############.....########.......####........#######.
......#############################.....#########....########........#########.................#########............#####################.......#########.......########........##############....#########......######.....########.
........##########################......####################......################.............########.............########################.###############....###########.....#############..###############...##################..
.........#########################.......##################.......################..............#######.............########################.###############....###########......############..###############...#################...
...........#####################..........################........################..............#######..............##########..###########.###############....###########......###########...###############...################....
.............#################..............#############.........################..............######................########...###########.###############....###########.......#########....###############....##############.....
................###########...................########..................................................................#####.......................................................######...........................########........
"""

VELMORA_MAP = """
......................................................................................##..............................................................................................................................................
..................................................................................#######.............................................................................................................................................
.######.......######...........####.....#####................................############.............................................................................................................................................
#####################.........###############..............................##############.............................................................................................................................................
#####################.........###############..............................##############.............................................................................................................................................
#####################.........###############..............................##############.............................................................................................................................................
.###################...........##############..............................##############.............................................................................................................................................
.....###########...................######......................................##########.............................................................................................................................................
.....############..................######.......................................#########.............................................................................................................................................
......###########.................######........................................#########.............................................................................................................................................
......###########.................######........................................#########.............................................................................................................................................
.......###########................######........................................#########.............................................................................................................................................
.......###########...............######.........................................#########.............................................................................................................................................
........###########..............######.........................................#########.............................................................................................................................................
........###########.............######..........................................#########.............................................................................................................................................
........###########.............######...................#########..............#########..............#####...#########........#########...................#############...................####....######.........##########.........
.........###########............######.................#############............#########..........#########..############....#############...............#################.............########...#######.......##############.......
.........###########...........######................#################..........#########......#############.##############..##############.............####################.......#############..########.....#################......
..........###########..........######...............###################.........#########.....##############################################...........######################......#######################....###################.....
..........###########.........######..............#####################.........#########.....##############################################..........###########..###########.....#######################...#####################....
..........############........######.............#########....##########........#########......##############################################.........#########......##########....#######################...#####################....
...........###########.......######..............########......#########........#########.........###########################################........#########.......###########.......###################...#####.....###########....
...........###########.......######.............#########......##########.......#########..........##########.....############.....##########........#########........##########.......###################...#####......###########...
............###########......######.............########.......##########.......#########..........#########.......##########.......#########.......##########........##########.......###########....####...####........##########...
............###########.....######.............#########........#########.......#########..........#########.......#########........#########.......#########..........##########......##########......##.....###........##########...
.............###########....######.............#########........#########.......#########..........#########.......#########........#########.......#########..........##########......#########.........................##########...
.............###########...######..............##########################.......#########..........#########.......#########........#########......##########..........##########......#########........................###########...
.............###########...######..............##########################.......#########..........#########.......#########........#########......##########..........##########......#########...................################...
..............###########..######..............##########################.......#########..........#########.......#########........#########......##########..........##########......#########................##################....
..............###########.######...............##########################.......#########..........#########.......#########........#########......##########..........##########......#########..............####################....
...............#################...............######################...........#########..........#########.......#########........#########......##########..........##########......#########.............#####################....
...............################................#########........................#########..........#########.......#########........#########......##########..........##########......#########............###########..#########....
...............################................##########.......................#########..........#########.......#########........#########......##########..........##########......#########...........##########....#########....
................##############.................##########.......................#########..........#########.......#########........#########......##########..........##########......#########...........#########.....#########....
................##############.................##########.......................#########..........#########.......#########........#########.......##########.........#########.......#########...........#########.....##########...
.................#############.................###########......................#########..........#########.......#########........#########.......##########.........#########.......#########..........#########......##########...
.................############...................###########.....................#########..........#########.......#########........#########.......##########.........#########.......#########..........##########.....##########...
..................###########...................############.........###........#########..........#########.......#########........#########........##########.......#########........#########..........##########...############...
..................##########.....................#############.....######......##########..........#########.......##########.......#########........##########.......#########........#########..........#########################...
..................##########.....................#######################.......##########.........##########.......##########.......##########........##########.....#########.........##########..........########################...
...................#########......................######################....#################..################.################....#############.....#######################......##################......###########################
...................########........................####################....##################.###################################...#############......#####################.......##################......###########################
....................#######.........................###################....##################.###################################...#############........##################........##################.......############.#############
....................######............................##############........#################..#################################....#############.........###############..........##################........#########....############
.........................................................#########...........................................................................................#########.........................................######.................
"""


if __name__ == "__main__":
    main()
