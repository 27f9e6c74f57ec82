#!/usr/bin/python3
"""Velmora map tiles: the outdoor, interior and cave tilesets.

Run:  /usr/bin/python3 tools/art/tiles.py [--preview]

Writes data/maps/tilesets/{outdoor,interior,cave}.png (indexed, 16 x 16 tiles,
16 a row, pixels 0..119 of map palette 1, 2 or 3) and the Tiled .tsx beside
each. With --preview also writes <name>_sheet.png (x3, real colours) into
/tmp/velmora-tiles. Everything was first drawn here; the outputs are the sources now
(tools/art/README.md).

How the game draws these, and why the art is shaped as it is:
  - Ground tiles 188..255 animate: a stored t shows t, t+1, t+2, t+3. Every
    animation is a group of four starting at 188 + 4k.
  - An upper tile row is drawn only when its first pixel is not 0, and then
    all 16 pixels of it are drawn. So upper tiles carry their own background
    and are made of whole rows: a row that would show mostly ground starts
    with 0 and is left out, and the ground tile below carries the full art.
  - Index 0 is used only for tile 0 (the black fill) and for skipped rows, so
    the sheets can mark it transparent for Tiled's preview.
  - Terrain edges (path, water, forest, rock) are corner tiles: a tile's four
    corners each hold one terrain, a field blended from the corners plus a
    noise that repeats every 16 pixels decides every pixel, so neighbouring
    tiles always meet.
"""

import math
import os
import random
import sys

from PIL import Image

from art_common import ROOT, read_gpl

PAL_DIR = os.path.join(ROOT, "src", "assets", "art", "palettes")
OUT_DIR = os.path.join(ROOT, "data", "maps", "tilesets")
PREVIEW_DIR = "/tmp/velmora-tiles"

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
LIGHT = (-0.62, -0.78)  # light from the top left


# --------------------------------------------------------------------------
# Palettes and ramps
# --------------------------------------------------------------------------

class Palette:
    """Ramp names of one map palette: ramp('grass', 3) is an index."""

    def __init__(self, number):
        self.colours, names = read_gpl(os.path.join(PAL_DIR, "map%d.gpl" % number))
        self.base = {}
        for i in range(0, 120, 8):
            name = names[i].rsplit(" ", 1)[0]
            if name in self.base:  # two ramps of one name: the second gets a 2
                name += "2"
            self.base[name] = i

    def __call__(self, name, shade):
        return self.base[name] + max(0, min(7, int(shade)))


def shade_of(index):
    return index & 7


def shift(index, n):
    """The same ramp, n shades lighter (negative: darker)."""
    if index == 0:
        return 0
    return (index & ~7) + max(0, min(7, (index & 7) + n))


def dither(v, x, y):
    """A shade 0..7 as a float, ordered-dithered to a whole shade."""
    return max(0, min(7, int(math.floor(v + BAYER[y & 3][x & 3] / 16.0))))


def clamp01(v):
    return max(0.0, min(1.0, v))


# --------------------------------------------------------------------------
# Noise that repeats every `period` pixels, so tiles meet seamlessly
# --------------------------------------------------------------------------

class Noise:
    def __init__(self, seed, period=16):
        self.period = period
        rng = random.Random(seed)
        self.grids = {}
        for cell in (1, 2, 4, 8, 16):
            n = max(1, period // cell)
            self.grids[cell] = [[rng.random() for _ in range(n)] for _ in range(n)]

    def value(self, x, y, cell):
        g = self.grids[cell]
        n = len(g)
        fx, fy = x / cell, y / cell
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = g[iy % n][ix % n]
        b = g[iy % n][(ix + 1) % n]
        c = g[(iy + 1) % n][ix % n]
        d = g[(iy + 1) % n][(ix + 1) % n]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    def fractal(self, x, y, cells=(8, 4, 2), weights=(0.5, 0.3, 0.2)):
        return sum(w * self.value(x, y, c) for c, w in zip(cells, weights))


# --------------------------------------------------------------------------
# Canvases
# --------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def set(self, x, y, v):
        if 0 <= x < self.w and 0 <= y < self.h and v is not None:
            self.px[y][x] = v

    def fill(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y][x] = fn(x, y)

    def rect(self, x0, y0, x1, y1, v):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, v)

    def darken(self, x, y, n=1):
        v = self.get(x, y)
        if v is not None:
            self.set(x, y, shift(v, -n))

    def tile(self, col, row):
        return [self.px[row * 16 + y][col * 16:col * 16 + 16] for y in range(16)]

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = [r[:] for r in self.px]
        return c


def canvas_of(fn, w=16, h=16):
    c = Canvas(w, h)
    c.fill(fn)
    return c


def tile_of(fn):
    return canvas_of(fn).tile(0, 0)


def ellipse_in(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def sphere_light(dx, dy, r):
    """Lambert light on a ball of radius r at offset (dx, dy): -1..1."""
    nx, ny = dx / r, dy / r
    nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
    return nx * LIGHT[0] + ny * LIGHT[1] + nz * 0.45


# --------------------------------------------------------------------------
# Tilesets
# --------------------------------------------------------------------------

class Tileset:
    def __init__(self, name, palette_number):
        self.name = name
        self.pal = Palette(palette_number)
        self.tiles = {}      # number -> 16 rows of 16 indices
        self.blocking = set()
        self.anims = []      # first frames of four-tile animations
        self.names = {}      # name -> number, for the map script

    def put(self, number, name, rows, blocking=False):
        assert 0 <= number < 256, number
        assert number not in self.tiles, (self.name, number, name)
        assert len(rows) == 16 and all(len(r) == 16 for r in rows)
        for r in rows:
            for v in r:
                assert 0 <= v < 120, (self.name, name, v)
        self.tiles[number] = [r[:] for r in rows]
        if blocking:
            self.blocking.add(number)
        if name:
            assert name not in self.names, name
            self.names[name] = number
        return number

    def put_anim(self, first, name, frames, blocking=False):
        assert first >= 188 and (first - 188) % 4 == 0 and len(frames) == 4
        for i, rows in enumerate(frames):
            self.put(first + i, name if i == 0 else None, rows, blocking)
        self.anims.append(first)

    def check_upper(self, number):
        """An upper tile needs at least one drawn row and no stray zeros."""
        rows = self.tiles[number]
        assert any(r[0] != 0 for r in rows), (self.name, number)

    def write(self):
        os.makedirs(OUT_DIR, exist_ok=True)
        count = max(self.tiles) + 1
        rows = (count + 15) // 16
        img = Image.new("P", (256, rows * 16), 0)
        flat = []
        for c in self.pal.colours[:120]:
            flat += list(c)
        flat += [0] * (768 - len(flat))
        img.putpalette(flat)
        pix = img.load()
        for n, t in self.tiles.items():
            ox, oy = (n % 16) * 16, (n // 16) * 16
            for y in range(16):
                for x in range(16):
                    pix[ox + x, oy + y] = t[y][x]
        img.save(os.path.join(OUT_DIR, self.name + ".png"), optimize=True)
        self.write_tsx(rows)
        if "--preview" in sys.argv:
            os.makedirs(PREVIEW_DIR, exist_ok=True)
            rgb = img.convert("RGB").resize((256 * 3, rows * 48), Image.NEAREST)
            rgb.save(os.path.join(PREVIEW_DIR, self.name + "_sheet.png"))

    def write_tsx(self, rows):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<tileset version="1.8" tiledversion="1.8.2" name="%s" tilewidth="16" tileheight="16" '
                 'tilecount="%d" columns="16">' % (self.name, rows * 16),
                 ' <image source="%s.png" trans="000000" width="256" height="%d"/>' % (self.name, rows * 16)]
        for n in range(rows * 16):
            body = []
            if n in self.blocking:
                body.append('  <properties>\n   <property name="blocking" type="bool" value="true"/>\n  </properties>')
            if n in self.anims:
                frames = "\n".join('   <frame tileid="%d" duration="114"/>' % (n + i) for i in range(4))
                body.append("  <animation>\n%s\n  </animation>" % frames)
            if body:
                lines.append(' <tile id="%d">' % n)
                lines += body
                lines.append(" </tile>")
        lines.append("</tileset>")
        with open(os.path.join(OUT_DIR, self.name + ".tsx"), "w") as f:
            f.write("\n".join(lines) + "\n")


# --------------------------------------------------------------------------
# Corner terrain: a tile's corners TL, TR, BL, BR are bits 1, 2, 4, 8 of its
# mask (bit set: the second terrain). field() is 0 at a first-terrain corner,
# 1 at a second-terrain one, with a tiling noise on top.
# --------------------------------------------------------------------------

def corners(mask):
    return [(mask >> i) & 1 for i in range(4)]


def corner_field(mask, noise, amp, x, y, cells=(4, 2, 1), weights=(0.5, 0.35, 0.15)):
    tl, tr, bl, br = corners(mask)
    u, v = (x + 0.5) / 16.0, (y + 0.5) / 16.0
    f = (tl * (1 - u) + tr * u) * (1 - v) + (bl * (1 - u) + br * u) * v
    # the noise fades out at pure corners so tiles of one terrain stay pure
    edge = 4 * f * (1 - f)
    n = noise.fractal(x, y, cells, weights) - 0.5
    return f + n * amp * (0.35 + edge)


def field_dy(mask, x, y):
    tl, tr, bl, br = corners(mask)
    u = (x + 0.5) / 16.0
    return (bl * (1 - u) + br * u) - (tl * (1 - u) + tr * u)



# ==========================================================================
# Outdoor: palette 1
# ==========================================================================

class Outdoor:
    def __init__(self):
        self.ts = Tileset("outdoor", 1)
        self.P = self.ts.pal
        self.grass_noise = Noise(11)
        self.dirt_noise = Noise(23)
        self.edge_noise = Noise(37)
        self.water_noise = Noise(41)
        self.leaf_noise = Noise(53, 32)
        self.rock_noise = Noise(61)
        self.grass = self.make_grass()
        self.dirt = self.make_dirt()
        self.canopy = self.make_canopy(71)
        self.rock = self.make_rock()

    # ---- base textures (16 x 16, repeating) -------------------------------

    def make_grass(self):
        P, n = self.P, self.grass_noise
        c = Canvas(16, 16)
        for y in range(16):
            for x in range(16):
                v = 2.7 + (n.fractal(x, y, (8, 4, 1), (0.5, 0.3, 0.2)) - 0.5) * 2.3
                c.px[y][x] = P("grass", dither(v, x, y))
        rng = random.Random(5)
        for _ in range(15):
            bx, by = rng.randrange(16), rng.randrange(16)
            tall = rng.random() < 0.5
            c.px[by % 16][bx] = P("meadow", 4) if tall else P("grass", 5)
            c.px[(by + 1) % 16][bx] = P("grass", 4)
            if tall:
                c.px[(by + 1) % 16][(bx + 1) % 16] = P("grass", 4)
            c.px[(by + 2) % 16][bx] = P("grass", 1)
        return c

    def make_dirt(self):
        P, n = self.P, self.dirt_noise
        c = Canvas(16, 16)
        for y in range(16):
            for x in range(16):
                v = 3.6 + (n.fractal(x, y, (4, 2, 1), (0.5, 0.3, 0.2)) - 0.5) * 2.4
                c.px[y][x] = P("earth", dither(v, x, y))
        rng = random.Random(9)
        for _ in range(6):
            bx, by = rng.randrange(16), rng.randrange(16)
            c.px[by][bx] = P("sand", 4)
            c.px[by][(bx + 1) % 16] = P("earth", 5)
            c.px[(by + 1) % 16][bx] = P("earth", 2)
            c.px[(by + 1) % 16][(bx + 1) % 16] = P("earth", 1)
        return c

    def make_canopy(self, seed):
        """Round crowns on a staggered lattice: one in the middle of the tile,
        quarters at its corners. Crowns lower down overlap those above, as in
        a wood seen from above and the south. The seed varies the middle one."""
        P = self.P
        c = Canvas(16, 16, P("foliage", 1))
        middle = random.Random(seed)
        for cy in (0, 8, 16):
            for cx in ((0, 16) if cy != 8 else (8,)):
                rng = middle if cy == 8 else random.Random(71)
                self.draw_crown(c, cx, cy, rng)
        return c

    def draw_crown(self, c, cx, cy, rng, r=7.4, ramp="foliage"):
        # a big cluster with smaller ones around its top and sides
        self.draw_clump(c, cx, cy + 0.5, r - 1.8, ramp)
        for k in range(5):
            a = math.pi * (0.95 + 1.1 * k / 4) + rng.uniform(-0.2, 0.2)
            d = r - 3.6
            self.draw_clump(c, cx + d * math.cos(a), cy + d * math.sin(a) * 0.9, rng.uniform(2.8, 3.5), ramp)
        self.draw_clump(c, cx + rng.uniform(-1.5, 1.5), cy + 2.2, 3.6, ramp, -0.3)

    def draw_clump(self, c, cx, cy, r, ramp="foliage", lift=0.0):
        P = self.P
        n = self.leaf_noise
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if not (0 <= x < c.w and 0 <= y < c.h):
                    continue
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                # ragged rim: leaves stick out
                if d > r + 0.3 - 1.1 * n.value(x * 3 % 32, y * 3 % 32, 2):
                    continue
                l = sphere_light(dx, dy, r + 0.5)
                v = 3.4 + 2.6 * l + lift + (n.value(x % 32, y % 32, 1) - 0.5) * 1.6
                if d > r - 1.6 and dy > 0:
                    v -= 1.4  # shadowed underside of the cluster
                c.set(x, y, P(ramp, dither(v, x, y)))

    def make_rock(self):
        """Weathered boulders packed together, lit from the top left."""
        P = self.P
        c = Canvas(16, 16, P("stone", 1))
        rng = random.Random(17)
        blobs = []
        for cy in (0, 5.3, 10.6):
            for cx in (0, 5.3, 10.6):
                blobs.append(((cx + rng.uniform(-1.2, 1.2)) % 16, (cy + rng.uniform(-1.2, 1.2)) % 16,
                              rng.uniform(3.3, 4.4)))
        blobs.sort(key=lambda b: b[1])
        for bx, by, br in blobs:
            for oy in (-16, 0, 16):
                for ox in (-16, 0, 16):
                    for y in range(16):
                        for x in range(16):
                            if ellipse_in(x, y, bx + ox, by + oy, br, br * 0.8):
                                l = sphere_light(x + 0.5 - bx - ox, y + 0.5 - by - oy, br)
                                v = 3.1 + 2.9 * l + (self.rock_noise.value(x, y, 1) - 0.5) * 0.8
                                c.px[y][x] = P("stone", dither(v, x, y))
        for y in range(16):
            for x in range(16):
                if c.px[y][x] == P("stone", 1) and self.rock_noise.value(x, y, 2) > 0.62:
                    c.px[y][x] = P("grass", 2)  # tufts in the cracks
        return c

    def G(self, x, y):
        return self.grass.px[y % 16][x % 16]

    def D(self, x, y):
        return self.dirt.px[y % 16][x % 16]

    # ---- grass and its variations ----------------------------------------

    def grass_tiles(self):
        ts, P = self.ts, self.P
        ts.put(1, "grass", self.grass.tile(0, 0))

        def variant(name, seed, draw):
            c = self.grass.copy()
            draw(c, random.Random(seed))
            ts.put(len([k for k in ts.tiles if 1 <= k < 9]) + 1, name, c.tile(0, 0))

        def flowers(ramp, centre):
            def draw(c, rng):
                for _ in range(5):
                    x, y = rng.randrange(2, 13), rng.randrange(2, 13)
                    c.set(x, y + 1, P("grass", 1))
                    c.set(x + 1, y + 1, P("grass", 2))
                    c.set(x, y, P(ramp, 5))
                    c.set(x + 1, y, P(ramp, 4))
                    c.set(x, y - 1, P(ramp, 6))
                    c.set(x + 1, y - 1, P(centre[0], centre[1]))
            return draw

        def tufts(c, rng):
            for _ in range(3):
                x, y = rng.randrange(2, 12), rng.randrange(4, 13)
                for k, h in enumerate((2, 4, 3, 5, 2)):
                    for j in range(h):
                        c.set(x + k, y - j, P("meadow", 2 + j) if k % 2 else P("grass", 3 + j))
                    c.set(x + k, y + 1, P("grass", 1))

        def stones(c, rng):
            for _ in range(3):
                x, y = rng.randrange(2, 12), rng.randrange(2, 12)
                w = rng.randint(2, 3)
                for k in range(w):
                    c.set(x + k, y, P("stone", 5 if k == 0 else 4))
                    c.set(x + k, y + 1, P("stone", 3))
                    c.set(x + k, y + 2, P("grass", 1))
                c.set(x, y - 1, P("stone", 6))

        def clover(c, rng):
            for _ in range(4):
                x, y = rng.randrange(2, 13), rng.randrange(2, 13)
                for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1), (-1, 1)):
                    c.set(x + dx, y + dy, P("foliage", 5 if dy == 0 else 4))
                c.set(x, y + 2, P("grass", 1))

        def dark_patch(c, rng):
            for y in range(16):
                for x in range(16):
                    if ellipse_in(x, y, 8, 8, 6.5, 5) and BAYER[y & 3][x & 3] < 10:
                        c.darken(x, y, 1)

        variant("grass_flowers_red", 1, flowers("blossom", ("gold", 6)))
        variant("grass_flowers_gold", 2, flowers("gold", ("sand", 7)))
        variant("grass_flowers_white", 3, flowers("plaster", ("gold", 5)))
        variant("grass_tufts", 4, tufts)
        variant("grass_stones", 5, stones)
        variant("grass_clover", 6, clover)
        variant("grass_dark", 7, dark_patch)

    # ---- corner terrains ---------------------------------------------------

    def dirt_tiles(self, first):
        """Dirt paths in grass: masks 1..15 at first..first+14."""
        P = self.P
        for mask in range(1, 16):
            def px(x, y, mask=mask):
                f = corner_field(mask, self.edge_noise, 0.55, x, y)
                if f >= 0.5:
                    v = self.D(x, y)
                    if f < 0.62:
                        v = shift(v, -1)  # the worn rim is darker and packed
                    return v
                g = self.G(x, y)
                if f > 0.40:
                    # grass thins out at the path: yellowed and dark between blades
                    return P("meadow", 2) if BAYER[y & 3][x & 3] < 8 else shift(g, -1)
                return g
            self.ts.put(first + mask - 1, "dirt_%d" % mask, tile_of(px))

    def water_frame(self, x, y, frame, depth):
        """Open water: deeper is darker; ripples wander with the frame."""
        P = self.P
        ph = frame * math.pi / 2
        w = math.sin(2 * math.pi * y / 8 + 1.3 * math.sin(2 * math.pi * x / 16 + ph) + ph)
        n = self.water_noise.fractal(x, y, (8, 4), (0.6, 0.4)) - 0.5
        v = 4.6 - 2.0 * depth + n * 1.2
        if w > 0.9:
            v += 1.6
        elif w < -0.92:
            v -= 0.9
        idx = P("water", dither(v, x, y))
        # glints: a few bright pixels that move with the ripples
        gx = (x + frame * 4) % 16
        if (gx, y) in ((3, 2), (11, 6), (6, 10), (14, 13)) and depth > 0.2:
            idx = P("shallows", 6)
        if ((gx + 1) % 16, y) in ((3, 2), (11, 6), (6, 10), (14, 13)) and depth > 0.2:
            idx = P("shallows", 4)
        return idx

    def water_tiles(self, first):
        """Water in grass, masks 1..15, each animated, from `first` on."""
        P = self.P
        order = [15] + [m for m in range(1, 15)]
        for k, mask in enumerate(order):
            frames = []
            for frame in range(4):
                def px(x, y, mask=mask, frame=frame):
                    f = corner_field(mask, self.edge_noise, 0.5, x, y)
                    if f >= 0.5:
                        depth = clamp01((f - 0.5) * 2.2)
                        if f < 0.56:
                            # the wet line, lapping with the frame
                            lap = math.sin(2 * math.pi * x / 16 + frame * math.pi / 2)
                            return P("shallows", 4 if lap > 0.3 else 2)
                        if f < 0.64:
                            return P("shallows", dither(1.2 + (0.64 - f) * 20, x, y))
                        return self.water_frame(x, y, frame, depth)
                    if f > 0.42:
                        # muddy bank with a dark wet band next to the water
                        return P("earth", 2 if f > 0.47 else dither(3.2, x, y))
                    if f > 0.34:
                        return shift(self.G(x, y), -2 if f > 0.38 else -1)
                    return self.G(x, y)
                frames.append(tile_of(px))
            blocking = sum(corners(mask)) >= 2
            self.ts.put_anim(first + 4 * k, "water_%d" % mask, frames, blocking)

    def forest_tiles(self, first):
        """Dense woods in grass, masks 1..15; trunks and shade on south edges."""
        P = self.P
        cn = self.canopy
        for mask in range(1, 16):
            def px(x, y, mask=mask):
                f = corner_field(mask, self.leaf_noise, 0.9, x + 5, y + 3, (8, 4), (0.6, 0.4))
                if f >= 0.5:
                    v = cn.px[y][x]
                    if f < 0.58 and field_dy(mask, x, y) < 0:
                        v = shift(v, -2)  # the underside of the crowns
                    return v
                g = self.G(x, y)
                dy = field_dy(mask, x, y)
                if dy < -0.3:
                    # south of the crowns: trunks, then their shadow on the grass
                    tx = x % 8
                    if f > 0.30 and tx in (3, 4, 5):
                        return P("bark", (1, 3, 2)[tx - 3] + (1 if f < 0.38 else 0))
                    if f > 0.22:
                        return shift(g, -2)
                    if f > 0.15:
                        return shift(g, -1) if BAYER[y & 3][x & 3] < 9 else g
                if f > 0.4:
                    return shift(g, -1)
                return g
            self.ts.put(first + mask - 1, "forest_%d" % mask, tile_of(px), sum(corners(mask)) >= 2)
        # three more full-forest tiles whose middle crowns differ, so fills don't look stamped
        for k in range(3):
            self.ts.put(first + 15 + k, "forest_full_%d" % (k + 1), self.make_canopy(72 + k).tile(0, 0), True)

    def rock_tiles(self, first):
        """Rocky high ground in grass, masks 1..15; a cliff face on south edges."""
        P = self.P
        for mask in range(1, 16):
            def px(x, y, mask=mask):
                f = corner_field(mask, self.edge_noise, 0.45, x, y)
                dy = field_dy(mask, x, y)
                g = self.G(x, y)
                if f >= 0.5:
                    v = self.rock.px[y][x]
                    if f < 0.56:
                        v = P("stone", 6) if dy <= 0 or f < 0.53 else v  # lit brow
                    return v
                if dy < -0.3 and f > 0.1:
                    # the cliff face: vertical strata, darker towards its foot
                    t = (0.5 - f) / 0.4
                    strata = self.rock_noise.value(x * 4 % 16, 0, 2)
                    v = 3.4 - 2.2 * t + (strata - 0.5) * 2.2
                    if x % 5 == 0:
                        v -= 1
                    return P("stone", dither(v, x, y))
                if dy < -0.3 and f > 0.02:
                    return shift(g, -2)
                if f > 0.42:
                    return P("stone", 2) if BAYER[y & 3][x & 3] < 6 else shift(g, -1)
                return g
            self.ts.put(first + mask - 1, "rock_%d" % mask, tile_of(px), sum(corners(mask)) >= 2)

    def build(self):
        ts = self.ts
        ts.put(0, "black", [[0] * 16 for _ in range(16)], True)
        self.grass_tiles()                 # 1..8
        self.dirt_tiles(9)                 # 9..23
        ts.put(24, "dirt_ruts", self.dirt_variant(0))
        ts.put(25, "dirt_pebbles", self.dirt_variant(1))
        self.forest_tiles(26)              # 26..43
        self.rock_tiles(44)                # 44..58
        self.water_first = 188
        self.water_tiles(self.water_first)  # 188..247
        OutdoorObjects(self).build(59)      # and the bridge's animated rows at 248..255
        return ts

    def dirt_variant(self, kind):
        P = self.P
        c = self.dirt.copy()
        rng = random.Random(kind + 40)
        if kind == 0:
            for x in range(16):
                for y in (4, 11):
                    c.set(x, y, P("earth", 1))
                    c.set(x, y + 1, P("earth", 2))
                    c.set(x, y - 1, P("earth", 5))
        else:
            for _ in range(7):
                x, y = rng.randrange(1, 14), rng.randrange(1, 14)
                c.set(x, y, P("stone", 6))
                c.set(x + 1, y, P("stone", 4))
                c.set(x, y + 1, P("stone", 3))
                c.set(x + 1, y + 1, P("earth", 1))
        return c.tile(0, 0)



class Piece:
    """A picture of several cells over the ground, with a mask of what is the
    object itself. Cut it into ground tiles and upper tiles."""

    def __init__(self, cols, rows, background):
        self.c = canvas_of(background, cols * 16, rows * 16)
        self.mask = [[False] * (cols * 16) for _ in range(rows * 16)]
        self.cols, self.rows = cols, rows

    def set(self, x, y, v):
        if 0 <= x < self.c.w and 0 <= y < self.c.h and v is not None:
            self.c.px[y][x] = v
            self.mask[y][x] = True

    def get(self, x, y):
        return self.c.get(x, y)

    def ground(self, col, row):
        return self.c.tile(col, row)

    def upper(self, col, row, cover=0.75):
        """Rows mostly covered by the object are drawn; the rest start with 0."""
        rows = []
        for y in range(16):
            py = row * 16 + y
            line = self.c.px[py][col * 16:col * 16 + 16]
            covered = sum(self.mask[py][col * 16:col * 16 + 16]) / 16.0
            if covered >= cover:
                line = [v if v else 1 for v in line]
            else:
                line = [0] * 16
            rows.append(line)
        return rows


class OutdoorObjects:
    def __init__(self, o):
        self.o, self.ts, self.P = o, o.ts, o.P

    def put_piece(self, piece, name, first, blocking_rows=(), upper_rows=(), walk=None, cover=0.75):
        """Ground tiles name_c_r from `first` on; upper tiles name_up_c_r after them."""
        n = first
        for r in range(piece.rows):
            for c in range(piece.cols):
                blocked = r in blocking_rows if walk is None else not walk(c, r)
                self.ts.put(n, "%s_%d_%d" % (name, c, r), piece.ground(c, r), blocked)
                n += 1
        for r in upper_rows:
            for c in range(piece.cols):
                self.ts.put(n, "%s_up_%d_%d" % (name, c, r), piece.upper(c, r, cover))
                self.ts.check_upper(n)
                n += 1
        return n

    # ---- trees -------------------------------------------------------------

    def shadow(self, piece, cx, cy, rx, ry, n=2):
        for y in range(piece.c.h):
            for x in range(piece.c.w):
                if ellipse_in(x, y, cx, cy, rx, ry):
                    d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                    k = n if d < 0.6 else (n - 1 if BAYER[y & 3][x & 3] < 10 else n - 1)
                    piece.c.px[y][x] = shift(piece.c.px[y][x], -max(1, k))

    def trunk(self, piece, cx, top, bottom, half=3):
        P = self.P
        for y in range(top, bottom + 1):
            flare = 0 if y < bottom - 3 else (y - (bottom - 3))
            for x in range(cx - half - flare, cx + half + flare):
                t = (x - (cx - half - flare)) / max(1.0, 2 * (half + flare) - 1)
                v = 4.6 - 3.6 * t + (0.8 if (x + y // 3) % 4 == 0 else 0)
                if (x * 7 + y) % 11 == 0:
                    v -= 1.5  # bark furrows
                piece.set(x, y, P("bark", dither(v, x, y)))

    def crown(self, piece, cx, cy, rx, ry, seed, ramp="foliage", fruit=None):
        """A leafy crown: clusters on an ellipse, lower ones over upper ones."""
        rng = random.Random(seed)
        o = self.o
        blobs = [(cx, cy, min(rx, ry) - 1.5)]
        for k in range(14):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0.35, 0.72)
            blobs.append((cx + rx * d * math.cos(a), cy + ry * d * math.sin(a), rng.uniform(3.6, 5.4)))
        blobs.sort(key=lambda b: b[1])
        tmp = Canvas(piece.c.w, piece.c.h, 0)
        for bx, by, br in blobs:
            o.draw_clump(tmp, bx, by, br, ramp)
        # a dark rim where the crown meets the ground below it
        for y in range(tmp.h):
            for x in range(tmp.w):
                v = tmp.px[y][x]
                if not v:
                    continue
                below = tmp.get(x, y + 1)
                if below == 0 or below is None:
                    v = self.P(ramp, 0)
                piece.set(x, y, v)
        if fruit:
            for _ in range(9):
                a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0.2, 0.7)
                x, y = int(cx + rx * d * math.cos(a)), int(cy + ry * d * math.sin(a))
                if tmp.get(x, y):
                    piece.set(x, y, self.P(fruit, 4))
                    piece.set(x + 1, y, self.P(fruit, 3))
                    piece.set(x, y - 1, self.P(fruit, 6))
                    piece.set(x, y + 1, self.P(fruit, 1))

    def round_tree(self, first, name, seed, fruit=None):
        p = Piece(2, 3, self.o.G)
        self.shadow(p, 17, 43, 13, 4.5)
        self.trunk(p, 16, 28, 45)
        self.crown(p, 16, 17, 15.5, 14, seed, fruit=fruit)
        return self.put_piece(p, name, first, blocking_rows=(2,), upper_rows=(0, 1))

    def pine(self, first, name):
        P = self.P
        p = Piece(1, 2, self.o.G)
        self.shadow(p, 9, 28, 7, 3)
        self.trunk(p, 8, 22, 29, 2)
        for layer in range(4):
            top = 1 + layer * 6
            for y in range(top, top + 9):
                half = 1 + (y - top) * 0.75 + layer * 0.6
                for x in range(16):
                    dx = x + 0.5 - 8
                    if abs(dx) <= half:
                        l = -dx / (half + 1) * 0.8 - (y - top) / 9.0 * 0.5
                        v = 3.5 + 2.2 * l
                        if y == top + 8 or abs(dx) > half - 1:
                            v -= 1.2
                        p.set(x, y, P("foliage", dither(v, x, y)))
        return self.put_piece(p, name, first, blocking_rows=(1,), upper_rows=(0,), cover=0.5)

    # ---- houses --------------------------------------------------------------

    def roof(self, first, name, style):
        """Roof of three rows, left end, middle, right end (and a chimney)."""
        P = self.P
        ramp = {"tile": "roof", "thatch": "sand", "slate": "stone"}[style]
        n = first
        for kind in ("left", "mid", "right", "chimney"):
            c = Canvas(16, 48)
            for y in range(48):
                for x in range(16):
                    base = 4.3 - y / 48.0 * 1.2
                    if style == "thatch":
                        streak = Noise(5).value(x * 4 % 16, y // 3 % 16, 1) - 0.5
                        v = base + streak * 2.4 + (0.8 if (y % 8) < 2 else 0) - (1.2 if (y % 8) == 7 else 0)
                    else:
                        course = (y - 4) % 6
                        off = 3 if ((y - 4) // 6) % 2 else 0
                        w = 5 if style == "tile" else 4
                        v = base - 1.6 + course * 0.55
                        if course == 5:
                            v = base - 2.4
                        if (x + off) % w == 0 and course < 5:
                            v -= 1.5
                        if style == "tile" and (x + off) % w == 1 and course < 4:
                            v += 0.8
                    if y < 4:  # the ridge
                        v = (6.2, 5.0, 3.8, 1.6)[y]
                    if y >= 44:  # the eave board, in shade
                        v = (2.0, 2.6, 1.6, 0.6)[y - 44]
                    idx = P(ramp, dither(v, x, y))
                    if y >= 44:
                        idx = P("timber", dither(v, x, y))
                    c.px[y][x] = idx
            if kind in ("left", "right"):
                for y in range(48):
                    for k in range(3):
                        x = k if kind == "left" else 15 - k
                        v = (4.5, 3.2, 1.2)[k] if kind == "left" else (1.0, 2.2, 3.0)[k]
                        c.px[y][x] = P("timber", dither(v, x, y))
            if kind == "chimney":
                for y in range(0, 22):
                    for x in range(5, 12):
                        v = 4.4 - (x - 5) * 0.45
                        if (y % 4 == 3) or ((x + (y // 4) * 2) % 4 == 0 and x not in (5, 11)):
                            v = 1.8
                        if y < 3:
                            v = 5.5 if y == 0 else 1.0
                        c.px[y][x] = P("stone", dither(v, x, y))
                for x in range(4, 13):
                    c.px[22][x] = shift(c.px[22][x], -2)
                    c.px[23][x] = shift(c.px[23][x], -1)
            for r in range(3):
                self.ts.put(n, "%s_%s_%d" % (name, kind, r), c.tile(0, r), r > 0)
                n += 1
        # the top row as an upper tile: the hero walks behind the house
        for kind in ("left", "mid", "right", "chimney"):
            rows = self.ts.tiles[self.ts.names["%s_%s_0" % (name, kind)]]
            self.ts.put(n, "%s_%s_up" % (name, kind), [[v if v else 1 for v in r] for r in rows])
            n += 1
        return n

    def wall(self, first, name, material):
        """Front walls two rows high: pieces for the left end, plain, window,
        door, right end and the shop signs."""
        P = self.P
        n = first
        noise = Noise(77)
        kinds = ["left", "plain", "window", "door", "right"]
        kinds += ["sign_sword"] if material == "stone" else ["sign_potion", "sign_bed", "sign_mug"]
        for kind in kinds:
            c = Canvas(16, 32)
            for y in range(32):
                for x in range(16):
                    if material == "timber":
                        v = 4.8 - (1.6 if y < 8 else 0) * (8 - y) / 8 + (noise.fractal(x, y) - 0.5) * 1.6
                        c.px[y][x] = P("plaster", dither(v, x, y))
                    else:
                        row = y // 5
                        off = 4 if row % 2 else 0
                        v = 3.8 + (noise.value(x // 8 + row * 3, row, 1) - 0.5) * 1.8
                        if y % 5 == 4 or (x + off) % 8 == 0:
                            v = 1.6
                        elif y % 5 == 0 or (x + off) % 8 == 1:
                            v += 1.0
                        c.px[y][x] = P("stone", dither(v - (1.2 if y < 4 else 0), x, y))
            tim = lambda x, y, v: c.set(x, y, P("timber", dither(v, x, y)))
            if material == "timber":
                for x in range(16):
                    for y, v in ((3, 4.2), (4, 2.6), (5, 1.4)):
                        tim(x, y, v)
                for y in range(3, 27):
                    for x, v in ((0, 4.2), (1, 3.0), (2, 1.6)):
                        tim(x, y, v)
                    if kind == "right":
                        for x, v in ((13, 4.0), (14, 2.8), (15, 1.2)):
                            tim(x, y, v)
                if kind == "plain":
                    for y in range(6, 26):
                        x = 3 + (y - 6) * 12 // 20
                        tim(x, y, 3.8)
                        tim(x + 1, y, 2.8)
                        tim(x + 2, y, 1.8)
            # the deep shade under the eave
            for y in range(3):
                for x in range(16):
                    c.px[y][x] = P("shadow", (1, 2, 3)[y])
            # stone foundation
            for y in range(27, 32):
                for x in range(16):
                    v = 3.6 + (1 if y == 27 else 0) - (1.5 if (x + (y // 3) * 3) % 6 == 0 else 0) - (1.2 if y == 31 else 0)
                    c.px[y][x] = P("stone", dither(v, x, y))
            if kind == "window":
                for y in range(8, 21):
                    for x in range(3, 14):
                        edge = x in (3, 13) or y in (8, 20) or x == 8 or y == 14
                        if edge:
                            c.px[y][x] = P("timber", 2 if x == 13 or y == 20 else 4)
                        else:
                            glint = (x - y) % 7 == 0
                            c.px[y][x] = P("shallows", 5) if glint else P("water", 1 + (y - 8) // 4)
                for x in range(2, 15):  # flower box
                    c.px[21][x] = P("timber", 3)
                    c.px[22][x] = P("timber", 1)
                    if x % 2:
                        c.px[20][x] = P("blossom", 5 if x % 4 == 1 else 3)
                        c.px[19][x] = P("foliage", 4)
            if kind == "door":
                for y in range(7, 30):
                    for x in range(3, 14):
                        arch = y < 10 and abs(x - 8) > 2 + (y - 7) * 1.5
                        if arch:
                            continue
                        if x in (3, 13) or y == 7 + (abs(x - 8) > 3):
                            v = 1.2
                        else:
                            v = 3.6 - (x - 4) * 0.12 - (1.5 if x in (6, 9, 12) else 0)
                        c.px[y][x] = P("timber", dither(v, x, y))
                for x in range(4, 13):  # iron bands
                    c.px[12][x] = P("stone", 2)
                    c.px[23][x] = P("stone", 2)
                c.px[18][11] = P("gold", 5)
                c.px[19][11] = P("gold", 2)
                for x in range(2, 15):  # the step
                    c.px[30][x] = P("stone", 5)
                    c.px[31][x] = P("stone", 3)
            if kind.startswith("sign"):
                for x in range(2, 15):
                    c.px[5][x] = P("stone", 2)
                for y in range(6, 8):
                    c.px[y][4] = P("stone", 1)
                    c.px[y][12] = P("stone", 1)
                for y in range(8, 20):
                    for x in range(2, 15):
                        v = 4.0 if (y + x // 5) % 3 else 3.2
                        if x in (2, 14) or y in (8, 19):
                            v = 1.4
                        c.px[y][x] = P("timber", dither(v, x, y))
                self.sign_icon(c, kind[5:])
            for r in range(2):
                walkable = kind == "door" and r == 1
                self.ts.put(n, "%s_%s_%d" % (name, kind, r), c.tile(0, r), not walkable)
                n += 1
        return n

    def sign_icon(self, c, icon):
        P = self.P
        if icon == "potion":
            for y in range(11, 18):
                for x in range(6, 11):
                    if ellipse_in(x, y, 8.5, 15, 2.6, 2.8):
                        c.px[y][x] = P("blossom", 6 if (x, y) == (7, 14) else 4)
            c.px[11][8] = c.px[12][8] = P("plaster", 6)
            c.px[10][8] = P("timber", 1)
        elif icon == "sword":
            for k in range(8):
                c.px[17 - k][5 + k] = P("stone", 6)
                c.px[17 - k][6 + k] = P("stone", 4)
            for k in range(-2, 3):
                c.px[15 + k][6 - k] = P("gold", 4)
            c.px[18][4] = P("gold", 2)
        elif icon == "bed":
            for x in range(4, 13):
                c.px[15][x] = P("plaster", 6)
                c.px[16][x] = P("roof", 4)
                c.px[17][x] = P("timber", 1)
            c.px[14][4] = c.px[14][5] = P("plaster", 7)
            for y in range(11, 18):
                c.px[y][3] = P("timber", 1)
        elif icon == "mug":
            for y in range(11, 18):
                for x in range(6, 10):
                    c.px[y][x] = P("gold", 4 if x < 8 else 3)
            for x in range(6, 10):
                c.px[11][x] = P("plaster", 7)
                c.px[10][x] = P("plaster", 6)
            c.px[13][10] = c.px[15][10] = P("gold", 2)
            c.px[14][11] = P("gold", 2)

    # ---- small things -------------------------------------------------------

    def small(self, number, name, draw, blocking=True, background=None):
        p = Piece(1, 1, background or self.o.G)
        draw(p)
        self.ts.put(number, name, p.ground(0, 0), blocking)
        return number + 1

    def fence_h(self, p):
        P = self.P
        for x in range(16):
            for y, v in ((6, 4.6), (7, 3.2), (8, 1.4), (11, 4.4), (12, 3.0), (13, 1.2)):
                p.set(x, y, P("timber", dither(v, x, y)))
            p.c.px[14][x] = shift(p.c.px[14][x], -2)
        for x0 in (1, 9):
            for y in range(3, 15):
                for x, v in ((x0, 4.8), (x0 + 1, 3.2), (x0 + 2, 1.6)):
                    p.set(x, y, P("timber", dither(v - (0.6 if y == 3 else 0), x, y)))
            p.set(x0 + 1, 15, shift(p.get(x0 + 1, 15), -2))

    def fence_v(self, p):
        P = self.P
        for y in range(16):
            for x, v in ((6, 4.6), (7, 3.0), (8, 1.4)):
                p.set(x, y, P("timber", dither(v, x, y)))
            p.c.px[y][9] = shift(p.c.px[y][9], -2)
        for y0 in (2, 10):
            for y in range(y0, y0 + 4):
                for x, v in ((5, 4.8), (6, 4.0), (7, 3.0), (8, 2.2), (9, 1.4)):
                    p.set(x, y, P("timber", dither(v - (y - y0) * 0.3, x, y)))

    def well(self, p):
        P = self.P
        self.shadow(p, 9, 13, 7.5, 3)
        for y in range(16):
            for x in range(16):
                if ellipse_in(x, y, 8, 9, 7, 5.5):
                    inner = ellipse_in(x, y, 8, 8.4, 4.6, 3.2)
                    if inner:
                        p.set(x, y, P("water", 0 if y < 8 else 1))
                    else:
                        row = (y + 1) // 3
                        v = 4.5 - (y - 4) * 0.3 + (0.8 if (x + row * 2) % 5 == 0 else 0)
                        if (x + row * 2) % 5 == 1 or y % 3 == 0:
                            v -= 1.3
                        p.set(x, y, P("stone", dither(v, x, y)))
        for y in range(0, 9):  # the winch posts and bar
            p.set(2, y, P("timber", 4))
            p.set(3, y, P("timber", 2))
            p.set(12, y, P("timber", 4))
            p.set(13, y, P("timber", 2))
        for x in range(2, 14):
            p.set(x, 1, P("timber", 5))
            p.set(x, 2, P("timber", 2))
        for y in range(3, 8):
            p.set(8, y, P("bark", 5))
        p.set(7, 8, P("timber", 3))
        p.set(8, 8, P("timber", 3))
        p.set(9, 8, P("timber", 2))

    def signpost(self, p):
        P = self.P
        self.shadow(p, 9, 14.5, 5, 1.8)
        for y in range(4, 15):
            p.set(7, y, P("timber", 4))
            p.set(8, y, P("timber", 2))
        for y in range(2, 8):
            for x in range(2, 15):
                tip = (x == 14 and y in (2, 7)) or (x == 2 and y in (2, 7))
                if tip:
                    continue
                v = 1.4 if y in (2, 7) or x in (2, 14) else 4.2 - (y - 3) * 0.3
                p.set(x, y, P("timber", dither(v, x, y)))
        for x in (4, 5, 7, 10, 11):
            p.set(x, 4, P("timber", 1))
        for x in (4, 6, 8, 9, 12):
            p.set(x, 5, P("timber", 1))

    def notice_board(self, p):
        P = self.P
        self.shadow(p, 8.5, 14.5, 7, 1.8)
        for y in range(1, 15):
            for x in (2, 13):
                p.set(x, y, P("timber", 3))
                p.set(x + 1, y, P("timber", 1))
        for y in range(2, 11):
            for x in range(2, 15):
                v = 1.2 if y in (2, 10) or x in (2, 14) else 3.6
                p.set(x, y, P("timber", dither(v, x, y)))
        for (x0, y0, w, h) in ((4, 4, 4, 5), (9, 3, 4, 4), (9, 8, 3, 2)):
            for y in range(y0, y0 + h):
                for x in range(x0, x0 + w):
                    p.set(x, y, P("plaster", 7 if y == y0 else (5 if (x + y) % 3 else 3)))

    def barrel(self, p):
        P = self.P
        self.shadow(p, 9, 14, 6.5, 2.2)
        for y in range(2, 15):
            for x in range(3, 13):
                dx = (x + 0.5 - 8) / 5.0
                bulge = 1 - 0.15 * ((y - 8.5) / 6.5) ** 2
                if abs(dx) > bulge:
                    continue
                v = 4.2 - dx * 2.4 - (1 if x in (5, 8, 11) else 0)
                ramp = "stone" if y in (4, 5, 11, 12) else "timber"
                p.set(x, y, P(ramp, dither(v if ramp == "timber" else v - 0.6, x, y)))
        for x in range(4, 12):
            p.set(x, 2, P("timber", 5))
            p.set(x, 3, P("timber", 2))

    def crate(self, p):
        P = self.P
        self.shadow(p, 9, 14, 7, 2.0)
        for y in range(3, 15):
            for x in range(2, 14):
                v = 4.0 if y > 5 else 5.2
                if x in (2, 13) or y in (3, 14) or y == 6 or x - 2 == y - 6 or x + y == 22:
                    v = 2.0 if y > 5 else 3.0
                p.set(x, y, P("timber", dither(v - (x - 2) * 0.08, x, y)))

    def hay(self, p):
        P = self.P
        self.shadow(p, 9, 14, 7.5, 2.4)
        for y in range(3, 15):
            for x in range(1, 15):
                if not ellipse_in(x, y, 8, 9, 7.2, 6.2):
                    continue
                l = sphere_light(x + 0.5 - 8, y + 0.5 - 9, 7.5)
                v = 3.6 + 2.4 * l + (0.9 if (x * 3 + y) % 5 == 0 else 0) - (1.0 if (x + y * 2) % 7 == 0 else 0)
                p.set(x, y, P("gold", dither(v, x, y)) if v > 4.5 else P("sand", dither(v + 0.5, x, y)))

    def bush(self, p):
        P = self.P
        self.shadow(p, 9, 13.5, 7.5, 2.5)
        rng = random.Random(8)
        tmp = Canvas(16, 16, 0)
        for bx, by, br in ((5, 9, 4.2), (11, 9, 4.2), (8, 6.5, 4.8), (8, 10.5, 4.4)):
            self.o.draw_clump(tmp, bx, by, br, "foliage", 0.4)
        for y in range(16):
            for x in range(16):
                if tmp.px[y][x]:
                    below = tmp.get(x, y + 1)
                    p.set(x, y, P("foliage", 0) if not below else tmp.px[y][x])
        for _ in range(3):
            x, y = rng.randrange(4, 12), rng.randrange(5, 11)
            p.set(x, y, P("blossom", 6))

    def boulder(self, p):
        P = self.P
        self.shadow(p, 9, 13.5, 7, 2.5)
        for y in range(16):
            for x in range(16):
                if ellipse_in(x, y, 8, 9, 6.5, 5.2):
                    l = sphere_light(x + 0.5 - 8, y + 0.5 - 9, 6.5)
                    v = 3.8 + 2.6 * l
                    p.set(x, y, P("stone", dither(v, x, y)))
        for x, y in ((6, 7), (7, 8), (8, 8), (9, 9)):
            p.set(x, y, P("stone", 2))

    def stump(self, p):
        P = self.P
        self.shadow(p, 9, 13, 6, 2.2)
        for y in range(5, 14):
            for x in range(3, 13):
                if ellipse_in(x, y, 8, 9.5, 5, 4.5):
                    p.set(x, y, P("bark", dither(4.2 - (x - 3) * 0.3, x, y)))
        for y in range(4, 10):
            for x in range(3, 13):
                if ellipse_in(x, y, 8, 7, 4.6, 2.6):
                    d = math.hypot((x + 0.5 - 8) / 4.6, (y + 0.5 - 7) / 2.6)
                    p.set(x, y, P("timber", 6 if int(d * 4) % 2 else 5))

    def chest(self, p, opened):
        P = self.P
        self.shadow(p, 9, 14, 7, 2)
        for y in range(6, 15):
            for x in range(2, 14):
                v = 3.6 - (x - 2) * 0.12
                if x in (2, 13) or y == 14:
                    v = 1.4
                if x in (4, 11):
                    p.set(x, y, P("gold", 3 if x == 4 else 2))
                    continue
                p.set(x, y, P("timber", dither(v, x, y)))
        if opened:
            for y in range(2, 7):
                for x in range(2, 14):
                    inside = y >= 5 and 3 <= x <= 12
                    v = 2.2 if not inside else 0
                    p.set(x, y, P("timber", dither(v + (0.8 if y == 2 else 0), x, y)) if not inside else P("shadow", 1))
            for x in range(3, 13):
                p.set(x, 6, P("shadow", 2))
        else:
            for y in range(3, 8):
                for x in range(2, 14):
                    v = 4.8 - (y - 3) * 0.3 - (x - 2) * 0.1
                    if y == 3 and x in (2, 13):
                        continue
                    if x in (2, 13) or y == 7:
                        v = 1.6
                    p.set(x, y, P("timber", dither(v, x, y)))
            for y in range(3, 8):
                p.set(4, y, P("gold", 4))
                p.set(11, y, P("gold", 3))
            for y in range(7, 10):
                for x in range(7, 9):
                    p.set(x, y, P("gold", 5 if y == 7 else 3))
            p.set(7, 9, P("shadow", 1))

    def bridge(self, first, anim_first):
        """A plank bridge as wide as the road, which runs from the middle of
        the row above to the middle of the row below: three rows of tiles.
        Over open water the outer rows keep half a tile of water, so they are
        animated in step with water_15; at each bank a stone abutment meets
        the road's own dirt edge tiles, left and right."""
        P, ts = self.P, self.ts
        # the road's edge tiles, whose land the abutments continue
        land = [ts.tiles[ts.names[n]] for n in ("dirt_12", "dirt_15", "dirt_3")]
        water = [ts.tiles[self.o.water_first + k] for k in range(4)]  # water_15, frames 0..3

        def deck(x, y):
            """The deck over 48 rows: beams at 8..11 and 36..39, planks between."""
            plank = x // 4
            if 8 <= y <= 11 or 36 <= y <= 39:
                v = (5.0, 4.0, 2.6, 1.2)[(y - 8) % 28 if y <= 11 else y - 36]
                if x % 8 == 7:
                    v -= 1.4  # the joins of the beam
                return P("timber", dither(v, x, y))
            v = 4.2 - (0.6 if plank % 2 else 0) + (0.5 if y < 20 else 0) - (0.5 if y > 30 else 0)
            if x % 4 == 3:
                v = 1.8
            if (x * 5 + plank * 3 + y) % 13 == 0:
                v -= 1.0
            return P("timber", dither(v, x, y))

        def water_under(frame, x, y):
            """Open water above and below the deck; the deck's shadow below it."""
            v = water[frame][y % 16][x]
            return shift(v, -2) if 40 <= y <= 41 else v

        # over the water: the outer rows animate, the middle row is all deck
        for row, first_anim in ((0, anim_first), (2, anim_first + 4)):
            frames = []
            for frame in range(4):
                frames.append([[deck(x, y) if 8 <= y <= 39 else water_under(frame, x, y)
                                for x in range(16)] for y in range(row * 16, row * 16 + 16)])
            # the hero walks on the upper half of the deck; its lower edge is over water
            ts.put_anim(first_anim, "bridge_%s" % ("top", "bottom")[row // 2], frames, blocking=row == 2)
        ts.put(first, "bridge", [[deck(x, y) for x in range(16)] for y in range(16, 32)])

        def abutment(x, y, at):
            """The left bank's end: stone from x 5 on, the deck from x 4 on;
            mirrored on the right bank, where `at` is the pixel's own column."""
            if 8 <= y <= 39 and x >= 4:
                if x <= 6 and (y <= 13 or y >= 34):
                    return P("bark", dither((5.0, 3.6, 2.0)[x - 4], x, y))  # the end posts
                return deck(x, y)
            if x >= 5 + (1 if y % 8 == 7 else 0):
                course = y // 4
                v = 4.2 - (1.6 if y % 4 == 3 else 0) - (1.4 if (x + course * 3) % 6 == 0 else 0)
                if x <= 6:
                    v -= 0.8
                if y in (40, 41):
                    v -= 1.5  # under the deck
                return P("stone", dither(v, x, y))
            return land[y // 16][y % 16][at]
        n = first + 1
        for side in ("left", "right"):
            for r in range(3):
                rows = []
                for y in range(r * 16, r * 16 + 16):
                    rows.append([abutment(x if side == "left" else 15 - x, y, x) for x in range(16)])
                ts.put(n, "bridge_%s_%d" % (side, r), rows, blocking=r == 2)
                n += 1
        return n

    def cave_mouth(self, first):
        """An opening in a cliff face: the rock above and the dark mouth."""
        P = self.P
        o = self.o
        top = Piece(1, 1, lambda x, y: o.ts.tiles[o.ts.names["rock_15"]][y][x])
        bottom = Piece(1, 1, lambda x, y: o.ts.tiles[o.ts.names["rock_3"]][y][x])
        for y in range(32):
            for x in range(16):
                dx = (x + 0.5 - 8) / 6.5
                yy = 12 + 20 * (1 - math.sqrt(max(0, 1 - dx * dx))) if abs(dx) < 1 else 99
                target = top if y < 16 else bottom
                ty = y % 16
                if y >= yy:
                    v = 0.4 + max(0, (y - yy) / 18.0) * 1.2
                    target.set(x, ty, P("shadow", min(2, dither(v, x, y)) + 1))
                elif y >= yy - 2:
                    target.set(x, ty, P("stone", 6 if x < 8 else 4))
        for x in range(2, 14):
            bottom.set(x, 15, P("earth", 2))
        self.ts.put(first, "cave_mouth_top", top.ground(0, 0), True)
        self.ts.put(first + 1, "cave_mouth", bottom.ground(0, 0), False)
        return first + 2

    def build(self, first):
        n = first
        n = self.round_tree(n, "tree", 4)            # 6 ground + 4 upper
        n = self.round_tree(n, "apple_tree", 9, fruit="roof")
        n = self.pine(n, "pine")
        n = self.roof(n, "roof_red", "tile")         # 16 each
        n = self.roof(n, "roof_thatch", "thatch")
        n = self.roof(n, "roof_slate", "slate")
        n = self.wall(n, "wall_timber", "timber")    # 18 each
        n = self.wall(n, "wall_stone", "stone")
        n = self.small(n, "fence_h", self.fence_h)
        n = self.small(n, "fence_v", self.fence_v)
        n = self.small(n, "well", self.well)
        n = self.small(n, "signpost", self.signpost)
        n = self.small(n, "notice_board", self.notice_board)
        n = self.small(n, "barrel", self.barrel)
        n = self.small(n, "crate", self.crate)
        n = self.small(n, "hay", self.hay)
        n = self.small(n, "bush", self.bush)
        n = self.small(n, "boulder", self.boulder)
        n = self.small(n, "stump", self.stump)
        n = self.bridge(n, 248)
        assert n <= 180, n
        self.small(180, "chest", lambda p: self.chest(p, False))
        self.small(181, "chest_open", lambda p: self.chest(p, True))
        return self.cave_mouth(182)



# ==========================================================================
# Interior: palette 2
# ==========================================================================

class Interior:
    def __init__(self):
        self.ts = Tileset("interior", 2)
        self.P = self.ts.pal
        self.noise = Noise(101)
        self.floor = self.make_floor()

    def make_floor(self):
        """Floorboards running across, lit from the windows on the left."""
        P, n = self.P, self.noise
        c = Canvas(16, 16)
        for y in range(16):
            board = y // 4
            for x in range(16):
                v = 3.7 + (n.value(x // 2 + board * 5, board, 1) - 0.5) * 1.2 + (0.5 if y % 4 == 0 else 0)
                if y % 4 == 3:
                    v = 1.6
                joint = (x + board * 6) % 16 == 0
                if joint:
                    v = 2.0
                if (x * 3 + y * 5) % 17 == 0:
                    v -= 0.7  # grain
                c.px[y][x] = P("floorboard", dither(v, x, y))
        return c

    def F(self, x, y):
        return self.floor.px[y % 16][x % 16]

    def piece(self, draw, background=None):
        p = Piece(1, 1, background or self.F)
        draw(p)
        return p.ground(0, 0)

    # ---- walls ---------------------------------------------------------------

    def face(self, kind):
        """The north wall, two rows high: plaster above a panelled dado."""
        P = self.P
        c = Canvas(16, 32)
        for y in range(32):
            for x in range(16):
                if y < 3:
                    v = (2.5, 4.0, 2.0)[y]
                    c.px[y][x] = P("darkwood", dither(v, x, y))
                elif y < 17:
                    v = 4.4 - (1.4 if y < 7 else 0) * (7 - y) / 4 + (self.noise.fractal(x, y) - 0.5) * 1.2
                    c.px[y][x] = P("plaster", dither(v, x, y))
                elif y < 19:
                    c.px[y][x] = P("darkwood", 6 if y == 17 else 3)
                else:
                    panel = (x % 8) in (0, 7) or y in (19, 30)
                    v = 2.6 if panel else 4.0 - (x % 8) * 0.15
                    if y == 31:
                        v = 1.0
                    c.px[y][x] = P("darkwood", dither(v, x, y))
        if kind == "window":
            for y in range(5, 16):
                for x in range(3, 13):
                    if x in (3, 12) or y in (5, 15) or x == 8 or y == 10:
                        c.px[y][x] = P("darkwood", 2 if x == 12 or y == 15 else 5)
                    else:
                        c.px[y][x] = P("cloth blue", 7 if (x - y) % 6 == 0 else 5 - (y - 6) // 3)
            for x in range(2, 14):
                c.px[16][x] = P("darkwood", 5)
            for y in range(17, 19):  # light falls on the sill
                for x in range(4, 12):
                    c.px[y][x] = P("darkwood", 7)
        if kind in ("shelf_bottles", "shelf_books", "shelf_plates"):
            for y in range(4, 31):
                for x in range(1, 15):
                    if x in (1, 14) or y in (4, 30) or y in (12, 21):
                        c.px[y][x] = P("darkwood", 2 if x == 14 or y in (12, 21, 30) else 5)
                    else:
                        c.px[y][x] = P("darkwood", 1)
            rng = random.Random(kind)
            for shelf_top, shelf_bottom in ((5, 11), (13, 20), (22, 29)):
                x = 2
                while x < 14:
                    if kind == "shelf_books":
                        w = rng.randint(1, 2)
                        h = rng.randint(4, 6)
                        ramp = rng.choice(("rug", "cloth blue", "cloth green", "velvet", "brass"))
                        for bx in range(x, min(14, x + w)):
                            for by in range(shelf_bottom - h + 1, shelf_bottom + 1):
                                c.px[by][bx] = P(ramp, 5 if bx == x else 3)
                            c.px[shelf_bottom - h + 2][bx] = P("brass", 6)
                        x += w
                    elif kind == "shelf_bottles":
                        ramp = rng.choice(("rug", "cloth green", "cloth blue", "velvet", "candle"))
                        for by in range(shelf_bottom - 4, shelf_bottom + 1):
                            for bx in range(x, x + 3):
                                if bx < 14:
                                    c.px[by][bx] = P(ramp, 6 if bx == x and by == shelf_bottom - 3 else 4 - (bx - x))
                        if x + 1 < 14:
                            c.px[shelf_bottom - 5][x + 1] = P("pottery", 5)
                            c.px[shelf_bottom - 6][x + 1] = P("pottery", 3)
                        x += 4
                    else:
                        for by in range(shelf_top + 1, shelf_bottom + 1):
                            for bx in range(x, x + 5):
                                if bx < 14 and ellipse_in(bx, by, x + 2.5, shelf_top + 3.5, 2.6, 3.2):
                                    c.px[by][bx] = P("pottery", 6 if ellipse_in(bx, by, x + 2.5, shelf_top + 3.5, 1.2, 1.6) else 4)
                        x += 5
        if kind == "weapon_rack":
            for y in range(20, 23):
                for x in range(1, 15):
                    c.px[y][x] = P("darkwood", 5 if y == 20 else 2)
            for x0, ramp in ((3, "iron"), (7, "iron"), (11, "iron")):
                for y in range(4, 21):
                    c.px[y][x0] = P(ramp, 7 if y < 18 else 5)
                    c.px[y][x0 + 1] = P(ramp, 5 if y < 18 else 3)
                for dx in range(-1, 3):
                    c.px[17][x0 + dx] = P("brass", 5)
                c.px[3][x0] = P(ramp, 6)
            for y in range(24, 31):  # a shield
                for x in range(4, 12):
                    if ellipse_in(x, y, 8, 26.5, 4, 4.5):
                        c.px[y][x] = P("rug", 4) if (x + y) % 2 and abs(x - 7.5) > 1 else P("brass", 5 if x < 8 else 3)
        if kind == "kegs":
            for y in range(4, 31):
                for x in range(0, 16):
                    c.px[y][x] = P("darkwood", 1 if y in (4, 30) else 2)
            for cy in (10, 23):
                for y in range(cy - 6, cy + 6):
                    for x in range(1, 15):
                        if ellipse_in(x, y, 8, cy, 6.5, 5.8):
                            ring = not ellipse_in(x, y, 8, cy, 5.3, 4.6)
                            l = sphere_light(x + 0.5 - 8, y + 0.5 - cy, 6.5)
                            c.px[y][x] = P("iron", dither(3.5 + 2.5 * l, x, y)) if ring else P("darkwood", dither(4.4 + 1.6 * l, x, y))
                c.px[cy][8] = P("brass", 6)
                c.px[cy + 1][8] = P("brass", 3)
        return c

    def fireplace(self):
        """Stone hearth two cells wide; the fire animates in the lower row."""
        P = self.P
        frames = []
        for f in range(4):
            c = Canvas(32, 32)
            for y in range(32):
                for x in range(32):
                    row = y // 4
                    off = 3 if row % 2 else 0
                    v = 3.8 + (0.8 if (x + off) % 7 == 1 else 0) - (1.8 if (x + off) % 7 == 0 or y % 4 == 3 else 0)
                    c.px[y][x] = P("stone", dither(v, x, y))
            for x in range(0, 32):  # mantel
                c.px[12][x] = P("darkwood", 6)
                c.px[13][x] = P("darkwood", 4)
                c.px[14][x] = P("darkwood", 2)
            for x, ramp in ((6, "pottery"), (12, "brass"), (22, "pottery")):
                for y in range(8, 12):
                    c.px[y][x] = P(ramp, 5)
                    c.px[y][x + 1] = P(ramp, 3)
            rng = random.Random(f)
            for y in range(17, 32):
                for x in range(5, 27):
                    if y < 20 and abs(x - 15.5) > 10.5 - (20 - y) * 2:
                        continue
                    depth = (y - 17) / 15.0
                    c.px[y][x] = P("shadow", 1 if y < 27 else 2)
                    # flames rise from the logs; each frame shifts their tongues
                    t = 0.5 + 0.5 * math.sin(x * 0.9 + f * 1.6) * math.cos(x * 0.37 - f * 0.8)
                    height = 6 + 7 * t
                    if y > 30 - height:
                        k = (y - (30 - height)) / height
                        c.px[y][x] = P("candle", dither(2 + 5.5 * k, x + f, y))
            for x in range(8, 24):  # logs
                c.px[30][x] = P("darkwood", 3 if x % 5 else 1)
                c.px[31][x] = P("darkwood", 2)
            frames.append(c)
        return frames

    def build(self):
        ts, P = self.ts, self.P
        ts.put(0, "black", [[0] * 16 for _ in range(16)], True)
        ts.put(1, "floor", self.floor.tile(0, 0))
        worn = self.floor.copy()
        for y in range(16):
            for x in range(16):
                if ellipse_in(x, y, 8, 8, 7, 6) and BAYER[y & 3][x & 3] < 7:
                    worn.px[y][x] = shift(worn.px[y][x], 1)
        ts.put(2, "floor_worn", worn.tile(0, 0))
        flag = Canvas(16, 16)
        for y in range(16):
            for x in range(16):
                off = 4 if y >= 8 else 0
                v = 3.4 + (self.noise.value(((x + off) // 8) * 3 + 1, y // 8, 1) - 0.5) * 1.6
                if y % 8 == 7 or (x + off) % 8 == 7:
                    v = 1.2
                elif y % 8 == 0 or (x + off) % 8 == 0:
                    v += 1.0
                flag.px[y][x] = P("stone", dither(v, x, y))
        ts.put(3, "flagstones", flag.tile(0, 0))
        # a rug with a border, 3 x 3
        for ry in range(3):
            for rx in range(3):
                def px(x, y, rx=rx, ry=ry):
                    gx, gy = rx * 16 + x, ry * 16 + y
                    edge = min(gx, gy, 47 - gx, 47 - gy)
                    if edge < 2:
                        return self.F(x, y) if edge < 1 else P("rug", 1)
                    if edge < 5:
                        return P("brass", 4 if (gx + gy) % 4 < 2 else 3) if edge == 3 else P("rug", 2)
                    diamond = (abs(gx - 23.5) + abs(gy - 23.5)) % 10
                    return P("rug", 5 if diamond < 2 else (3 if diamond < 6 else 4))
                ts.put(4 + ry * 3 + rx, "rug_%d_%d" % (rx, ry), tile_of(px))
        n = 13
        for kind in ("plain", "window", "shelf_bottles", "shelf_books", "shelf_plates", "weapon_rack", "kegs"):
            c = self.face(kind)
            for r in range(2):
                ts.put(n, "face_%s_%d" % (kind, r), c.tile(0, r), True)
                n += 1
        # wall tops seen from above: the room's sides and its south wall
        def beam(x, y, d):
            return P("darkwood", (2, 5, 4, 3, 2, 1)[d]) if d < 6 else 0

        def side(left):
            def px(x, y):
                d = (15 - x) if left else x
                if d >= 6:
                    return 0
                return beam(x, y, 5 - d) if d < 6 else 0
            return px
        ts.put(n, "side_left", tile_of(lambda x, y: P("darkwood", (1, 2, 4, 5, 3, 1)[x - 10]) if x >= 10 else 0), True)
        ts.put(n + 1, "side_right", tile_of(lambda x, y: P("darkwood", (1, 3, 5, 4, 2, 1)[x]) if x < 6 else 0), True)
        ts.put(n + 2, "south", tile_of(lambda x, y: P("darkwood", (5, 4, 3, 2, 1, 1)[y]) if y < 6 else 0), True)
        ts.put(n + 3, "corner_sw", tile_of(
            lambda x, y: P("darkwood", (5, 4, 3, 2, 1, 1)[y]) if y < 6 and x >= 10 else
            (P("darkwood", (1, 2, 4, 5, 3, 1)[x - 10]) if x >= 10 and y < 6 else 0)), True)
        ts.put(n + 4, "corner_se", tile_of(
            lambda x, y: P("darkwood", (5, 4, 3, 2, 1, 1)[y]) if y < 6 and x < 6 else 0), True)

        def doorway(x, y):
            v = self.F(x, y)
            if 3 <= x <= 12:
                return shift(v, 2) if y > 4 else shift(v, 1)  # daylight through the door
            return P("darkwood", (5, 4, 3, 2, 1, 1)[y]) if y < 6 else 0
        ts.put(n + 5, "doorway", tile_of(doorway))
        n += 6
        n = self.furniture(n)
        assert n <= 180, n
        ts.put(180, "chest", self.piece(lambda p: self.chest(p, False)), True)
        ts.put(181, "chest_open", self.piece(lambda p: self.chest(p, True)), True)
        frames = self.fireplace()
        ts.put(182, "hearth_0_0", frames[0].tile(0, 0), True)
        ts.put(183, "hearth_1_0", frames[0].tile(1, 0), True)
        ts.put_anim(188, "hearth_0_1", [fr.tile(0, 1) for fr in frames], True)
        ts.put_anim(192, "hearth_1_1", [fr.tile(1, 1) for fr in frames], True)
        return ts

    def chest(self, p, opened):
        OutdoorObjects.chest(self._shim(), p, opened)

    def _shim(self):
        # the outdoor chest drawing, in this palette's ramps
        class S:
            pass
        s = S()
        pal = self.P
        names = {"timber": "darkwood", "gold": "brass", "shadow": "shadow", "grass": "floorboard"}
        s.P = lambda ramp, k: pal(names.get(ramp, ramp), k + (1 if ramp == "timber" else 0))
        s.shadow = lambda piece, cx, cy, rx, ry, n=2: OutdoorObjects.shadow(None, piece, cx, cy, rx, ry, n)
        return s

    def furniture(self, n):
        ts, P = self.ts, self.P

        def counter(part):
            def draw(p):
                for y in range(16):
                    for x in range(16):
                        if y < 7:
                            v = 5.2 - y * 0.3 if y > 0 else 6.5
                            if part == "left" and x == 0 or part == "right" and x == 15:
                                v = 2
                            p.set(x, y, P("darkwood", dither(v, x, y)))
                        elif y < 8:
                            p.set(x, y, P("brass", 5))
                        elif y < 15:
                            panel = (x % 8) in (0, 7) or y in (8, 14)
                            v = 2.2 if panel else 3.4
                            if part == "left" and x < 2 or part == "right" and x > 13:
                                v = 1.4
                            p.set(x, y, P("darkwood", dither(v, x, y)))
                        else:
                            p.set(x, y, P("shadow", 1))
            return draw
        for part in ("left", "mid", "right"):
            ts.put(n, "counter_%s" % part, self.piece(counter(part)), True)
            n += 1

        def goods(kind):
            def draw(p):
                counter("mid")(p)
                if kind == "scales":
                    for x in range(3, 13):
                        p.set(x, 2, P("brass", 5))
                    for y in range(2, 6):
                        p.set(8, y, P("brass", 3))
                    for x in (3, 4, 5, 11, 12, 13):
                        p.set(x, 4, P("brass", 6))
                        p.set(x, 5, P("brass", 3))
                elif kind == "mugs":
                    for x0 in (2, 9):
                        for y in range(1, 6):
                            for x in range(x0, x0 + 4):
                                p.set(x, y, P("pottery", 5 if x == x0 else 3))
                        p.set(x0 + 4, 3, P("pottery", 2))
                        for x in range(x0, x0 + 4):
                            p.set(x, 1, P("straw", 7))
                elif kind == "book":
                    for y in range(1, 6):
                        for x in range(4, 12):
                            p.set(x, y, P("straw", 7) if x != 8 else P("darkwood", 2))
                    p.set(10, 0, P("candle", 6))
            return draw
        for kind in ("scales", "mugs", "book"):
            ts.put(n, "counter_%s" % kind, self.piece(goods(kind)), True)
            n += 1

        def table(p):
            OutdoorObjects.shadow(None, p, 8.5, 13, 7, 2.5)
            for y in range(2, 13):
                for x in range(1, 15):
                    if ellipse_in(x, y, 8, 7, 7, 5):
                        l = -((x - 8) / 7.0) * 0.5 - ((y - 7) / 5.0) * 0.5
                        v = 4.5 + l * 1.6
                        if not ellipse_in(x, y, 8, 7, 6, 4.2):
                            v = 2.2
                        p.set(x, y, P("darkwood", dither(v, x, y)))
            for y in range(12, 15):
                p.set(7, y, P("darkwood", 2))
                p.set(8, y, P("darkwood", 1))
            for y in range(3, 7):
                p.set(8, y, P("straw", 7))
            p.set(8, 2, P("candle", 6))
            p.set(8, 1, P("candle", 4))
            p.set(7, 7, P("brass", 5))
            p.set(9, 7, P("brass", 4))
        ts.put(n, "table", self.piece(table), True)
        n += 1

        def stool(p):
            OutdoorObjects.shadow(None, p, 8.5, 12.5, 5, 2)
            for y in range(5, 13):
                for x in range(4, 12):
                    if ellipse_in(x, y, 8, 8, 4, 3):
                        p.set(x, y, P("darkwood", dither(5 - (y - 5) * 0.4, x, y)))
            for y in range(10, 14):
                p.set(5, y, P("darkwood", 2))
                p.set(10, y, P("darkwood", 2))
        ts.put(n, "stool", self.piece(stool), True)
        n += 1

        def bed(part, ramp):
            def draw(p):
                for y in range(16):
                    for x in range(1, 15):
                        if x in (1, 14):
                            p.set(x, y, P("darkwood", 4 if x == 1 else 2))
                            continue
                        if part == "head":
                            if y < 3:
                                p.set(x, y, P("darkwood", 5 if y == 0 else 3))
                            elif y < 9:
                                v = 6.2 - abs(x - 7.5) * 0.15 - (y - 3) * 0.25
                                p.set(x, y, P("plaster", dither(v, x, y)) if ellipse_in(x, y, 7.5, 6, 5.5, 3.2) else P("plaster", 2))
                            else:
                                p.set(x, y, P(ramp, dither(5 - (y - 9) * 0.2 - (x - 2) * 0.08, x, y)))
                        else:
                            if y < 12:
                                stripe = (x % 4 == 0)
                                p.set(x, y, P(ramp, dither(4.2 - y * 0.1 - (x - 2) * 0.08 - (1.2 if stripe else 0), x, y)))
                            elif y < 14:
                                p.set(x, y, P("darkwood", 4))
                            else:
                                p.set(x, y, P("shadow", 1) if y == 15 else P("darkwood", 2))
            return draw
        for ramp, label in (("cloth blue", "blue"), ("cloth green", "green"), ("velvet", "velvet")):
            ts.put(n, "bed_%s_head" % label, self.piece(bed("head", ramp)), True)
            ts.put(n + 1, "bed_%s_foot" % label, self.piece(bed("foot", ramp)), True)
            n += 2

        def barrel(p):
            OutdoorObjects.barrel(self._shim(), p)

        def crate(p):
            OutdoorObjects.crate(self._shim(), p)

        def sacks(p):
            OutdoorObjects.shadow(None, p, 9, 13.5, 7, 2.2)
            for cx, cy in ((5.5, 9), (10.5, 9.5), (8, 6.5)):
                for y in range(16):
                    for x in range(16):
                        if ellipse_in(x, y, cx, cy, 3.6, 4):
                            l = sphere_light(x + 0.5 - cx, y + 0.5 - cy, 4)
                            p.set(x, y, P("straw", dither(3.8 + 2.4 * l, x, y)))
                p.set(int(cx), int(cy - 4), P("straw", 1))

        def pots(p):
            OutdoorObjects.shadow(None, p, 9, 13.5, 7, 2.2)
            for cx, cy, r in ((5, 9.5, 3.6), (11, 10, 3.2), (8, 6, 3)):
                for y in range(16):
                    for x in range(16):
                        if ellipse_in(x, y, cx, cy, r, r * 1.1):
                            l = sphere_light(x + 0.5 - cx, y + 0.5 - cy, r)
                            p.set(x, y, P("pottery", dither(3.6 + 2.6 * l, x, y)))
                for x in range(int(cx - 1), int(cx + 2)):
                    p.set(x, int(cy - r), P("pottery", 1))

        def plant(p):
            OutdoorObjects.shadow(None, p, 9, 13.5, 5, 2)
            for y in range(9, 15):
                for x in range(5, 11):
                    if ellipse_in(x, y, 8, 12, 3, 3):
                        p.set(x, y, P("pottery", dither(4.5 - (x - 5) * 0.4, x, y)))
            rng = random.Random(4)
            for _ in range(9):
                a = rng.uniform(math.pi * 1.05, math.pi * 1.95)
                for k in range(1, 7):
                    x, y = int(8 + math.cos(a) * k), int(9 + math.sin(a) * k * 0.9)
                    p.set(x, y, P("cloth green", 6 if k > 3 else 4))
                    p.set(x + 1, y, P("cloth green", 2))

        def bench(p):
            for y in range(5, 12):
                for x in range(16):
                    p.set(x, y, P("darkwood", dither(5.2 - (y - 5) * 0.5, x, y)))
            for x in (2, 13):
                for y in range(12, 15):
                    p.set(x, y, P("darkwood", 1))
            for x in range(16):
                p.set(x, 12, P("shadow", 2))
        for name, fn in (("barrel", barrel), ("crate", crate), ("sacks", sacks), ("pots", pots),
                         ("plant", plant), ("bench", bench)):
            ts.put(n, name, self.piece(fn), True)
            n += 1
        return n


# ==========================================================================
# Cave: palette 3
# ==========================================================================

class Cave:
    def __init__(self):
        self.ts = Tileset("cave", 3)
        self.P = self.ts.pal
        self.noise = Noise(201)
        self.edge_noise = Noise(203)
        self.water_noise = Noise(205)
        self.floor = self.make_floor()
        self.rock = self.make_rock()

    def make_floor(self):
        P, n = self.P, self.noise
        c = Canvas(16, 16)
        for y in range(16):
            for x in range(16):
                v = 3.0 + (n.fractal(x, y, (8, 4, 1), (0.5, 0.3, 0.2)) - 0.5) * 2.6
                c.px[y][x] = P("rock warm", dither(v, x, y))
        rng = random.Random(2)
        for _ in range(7):
            x, y = rng.randrange(16), rng.randrange(16)
            c.px[y][x] = P("rock warm", 5)
            c.px[(y + 1) % 16][x] = P("rock warm", 1)
            c.px[(y + 1) % 16][(x + 1) % 16] = P("rock warm", 1)
        return c

    def make_rock(self):
        """Cave rock: blue-grey boulders with violet in the shadows."""
        P = self.P
        c = Canvas(16, 16, P("rock violet", 1))
        rng = random.Random(7)
        blobs = []
        for k, cy in enumerate((0, 5.3, 10.6)):
            for cx in (0, 5.3, 10.6):
                blobs.append(((cx + 2.6 * k + rng.uniform(-1.6, 1.6)) % 16, (cy + rng.uniform(-1.4, 1.4)) % 16,
                              rng.uniform(3.6, 5.0)))
        blobs.sort(key=lambda b: b[1])
        for bx, by, br in blobs:
            for oy in (-16, 0, 16):
                for ox in (-16, 0, 16):
                    for y in range(16):
                        for x in range(16):
                            if ellipse_in(x, y, bx + ox, by + oy, br, br * 0.85):
                                l = sphere_light(x + 0.5 - bx - ox, y + 0.5 - by - oy, br)
                                v = 2.5 + 2.5 * l
                                ramp = "rock" if v > 2.4 else "rock violet"
                                c.px[y][x] = P(ramp, dither(v, x, y))
        return c

    def R(self, x, y):
        return self.rock.px[y % 16][x % 16]

    def Fl(self, x, y):
        return self.floor.px[y % 16][x % 16]

    def wall_tiles(self, first):
        P = self.P
        for mask in range(1, 16):
            def px(x, y, mask=mask):
                f = corner_field(mask, self.edge_noise, 0.5, x, y)
                dy = field_dy(mask, x, y)
                fl = self.Fl(x, y)
                if f >= 0.5:
                    v = self.R(x, y)
                    if f < 0.55:
                        v = P("rock", 6) if dy <= 0 else P("rock violet", 1)
                    return v
                if dy < -0.3 and f > 0.08:
                    # a wall face: columns of rock, dark at the foot
                    t = (0.5 - f) / 0.42
                    col = self.noise.value(x * 4 % 16, 3, 2)
                    v = 4.0 - 2.6 * t + (col - 0.5) * 2.4
                    if x % 4 == 0:
                        v -= 1.2
                    return P("rock violet" if v < 2.5 else "rock", dither(v, x, y))
                if dy < -0.3 and f > 0.0:
                    return shift(fl, -2)
                if f > 0.42:
                    return shift(fl, -1)
                return fl
            self.ts.put(first + mask - 1, "wall_%d" % mask, tile_of(px), sum(corners(mask)) >= 2)

    def pool_tiles(self, first):
        P = self.P
        order = [15] + list(range(1, 15))
        for k, mask in enumerate(order):
            frames = []
            for frame in range(4):
                def px(x, y, mask=mask, frame=frame):
                    f = corner_field(mask, self.edge_noise, 0.5, x, y)
                    if f >= 0.5:
                        if f < 0.57:
                            lap = math.sin(2 * math.pi * x / 16 + frame * math.pi / 2)
                            return P("glow", 2 if lap > 0.2 else 1)
                        ph = frame * math.pi / 2
                        w = math.sin(2 * math.pi * y / 8 + 1.3 * math.sin(2 * math.pi * x / 16 + ph) + ph)
                        v = 3.6 - 1.6 * clamp01((f - 0.5) * 2) + (self.water_noise.fractal(x, y, (8, 4), (0.6, 0.4)) - 0.5)
                        if w > 0.9:
                            v += 1.7
                        idx = P("pool", dither(v, x, y))
                        gx = (x + frame * 4) % 16
                        if (gx, y) in ((4, 3), (12, 9), (7, 13)):
                            idx = P("glow", 5)
                        return idx
                    fl = self.Fl(x, y)
                    if f > 0.42:
                        return P("mud", 2 if f > 0.47 else 3)
                    return fl
                frames.append(tile_of(px))
            self.ts.put_anim(first + 4 * k, "pool_%d" % mask, frames, sum(corners(mask)) >= 2)

    def small(self, n, name, draw, blocking=True):
        p = Piece(1, 1, self.Fl)
        draw(p)
        self.ts.put(n, name, p.ground(0, 0), blocking)
        return n + 1

    def build(self):
        ts, P = self.ts, self.P
        ts.put(0, "black", [[0] * 16 for _ in range(16)], True)
        ts.put(1, "floor", self.floor.tile(0, 0))

        def pebbles(p):
            rng = random.Random(31)
            for _ in range(8):
                x, y = rng.randrange(1, 14), rng.randrange(1, 14)
                p.set(x, y, P("bone", 4))
                p.set(x + 1, y, P("rock warm", 4))
                p.set(x, y + 1, P("rock warm", 1))

        def moss(p):
            for y in range(16):
                for x in range(16):
                    if ellipse_in(x, y, 8, 9, 6.5, 4.5) and self.noise.value(x, y, 2) > 0.35:
                        p.set(x, y, P("moss", dither(2.5 + self.noise.value(x, y, 1) * 2.5, x, y)))

        def bones(p):
            OutdoorObjects.shadow(None, p, 8.5, 10, 6, 2.5, 1)
            for k in range(9):
                p.set(3 + k, 8 + k // 3, P("bone", 6 - k % 2))
                p.set(3 + k, 9 + k // 3, P("bone", 3))
            for x, y in ((4, 7), (11, 10), (3, 9), (12, 12)):
                p.set(x, y, P("bone", 7))
            for y in range(3, 8):
                for x in range(8, 13):
                    if ellipse_in(x, y, 10.5, 5.5, 2.6, 2.3):
                        p.set(x, y, P("bone", 6 if x < 10 else 4))
            p.set(9, 5, P("shadow", 1))
            p.set(11, 5, P("shadow", 1))

        def mushrooms(p):
            for cx, cy, r in ((5, 9, 2.6), (10, 7, 3.2), (11, 12, 2.2)):
                for y in range(int(cy), int(cy + r * 1.6)):
                    p.set(int(cx), y, P("bone", 5))
                for y in range(16):
                    for x in range(16):
                        if ellipse_in(x, y, cx, cy, r, r * 0.7) and y <= cy:
                            p.set(x, y, P("glow", dither(3 + 3 * sphere_light(x + 0.5 - cx, y + 0.5 - cy, r), x, y)))

        def stalagmite(p):
            OutdoorObjects.shadow(None, p, 9, 14, 6, 2)
            for y in range(1, 15):
                half = 1 + (y - 1) * 0.38
                for x in range(16):
                    dx = x + 0.5 - 8
                    if abs(dx) <= half:
                        v = 4.2 - dx / (half + 0.5) * 1.8 - (y / 14.0)
                        p.set(x, y, P("rock" if v > 2.2 else "rock violet", dither(v, x, y)))

        def crystals(p):
            OutdoorObjects.shadow(None, p, 9, 14, 7, 2)
            for x0, top, w in ((3, 5, 3), (7, 1, 4), (11, 6, 3)):
                for y in range(top, 15):
                    for x in range(x0, x0 + w):
                        tip = y - top < (abs(x - (x0 + w / 2.0 - 0.5)) * 1.6)
                        if tip:
                            continue
                        v = 6 if x == x0 else (4 if x < x0 + w - 1 else 2)
                        p.set(x, y, P("crystal", v + (1 if y - top < 3 else 0)))

        def boulder(p):
            OutdoorObjects.shadow(None, p, 9, 13.5, 7, 2.5)
            for y in range(16):
                for x in range(16):
                    if ellipse_in(x, y, 8, 8.5, 6.8, 5.6):
                        l = sphere_light(x + 0.5 - 8, y + 0.5 - 8.5, 6.8)
                        v = 3.4 + 2.8 * l
                        p.set(x, y, P("rock" if v > 2.3 else "rock violet", dither(v, x, y)))

        def prop(p):
            # an old quarry prop: a post and a beam of rotten timber
            for y in range(16):
                for x, v in ((6, 5), (7, 4), (8, 3), (9, 2)):
                    p.set(x, y, P("mud", v - (1 if y % 5 == 0 else 0)))
            for y in range(0, 4):
                for x in range(16):
                    p.set(x, y, P("mud", (6, 5, 3, 1)[y]))

        def exit_light(p):
            for y in range(16):
                for x in range(16):
                    if 2 <= x <= 13:
                        p.set(x, y, shift(p.get(x, y), 1 + y // 6))
                        if (x - y) % 7 == 0 and y > 4:
                            p.set(x, y, P("bone", 6))

        n = 2
        for name, fn, blocking in (("floor_pebbles", pebbles, False), ("floor_moss", moss, False),
                                   ("bones", bones, False), ("mushrooms", mushrooms, False),
                                   ("stalagmite", stalagmite, True), ("crystals", crystals, True),
                                   ("boulder", boulder, True), ("prop", prop, True),
                                   ("exit_light", exit_light, False)):
            n = self.small(n, name, fn, blocking)
        self.wall_tiles(16)      # 16..30
        for k in range(2):
            ts.put(31 + k, "wall_full_%d" % (k + 1), self.rock_variant(k), True)
        self.small(180, "chest", lambda p: self.chest(p, False))
        self.small(181, "chest_open", lambda p: self.chest(p, True))
        self.pool_tiles(188)     # 188..247
        return ts

    def rock_variant(self, k):
        c = self.rock.copy()
        rng = random.Random(k + 60)
        P = self.P
        x, y = rng.randrange(3, 12), rng.randrange(3, 12)
        for dx, dy in ((0, 0), (1, 0), (0, 1), (-1, 1), (1, 1)):
            c.set(x + dx, y + dy, P("lichen" if k else "moss", 3 - dy))
        return c.tile(0, 0)

    def chest(self, p, opened):
        """The chest in lamp colours, red wood and bright brass with a dark
        outline, so that it stands out on the brown floor."""
        OutdoorObjects.chest(self._shim({"timber": "torch", "gold": "flame"}), p, opened)
        inside = [row[:] for row in p.mask]
        torch = self.P("torch", 0)
        for y in range(16):
            for x in range(16):
                if inside[y][x] and p.c.px[y][x] & ~7 == torch:
                    p.c.px[y][x] = shift(p.c.px[y][x], -1)  # deep red wood, brass the brightest
        for y in range(16):
            for x in range(16):
                if inside[y][x]:
                    continue
                near = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
                if any(0 <= nx < 16 and 0 <= ny < 16 and inside[ny][nx] for nx, ny in near):
                    p.c.px[y][x] = self.P("shadow", 1)
        if not opened:
            p.c.px[4][5] = self.P("flame", 7)  # a glint on the lid
            p.c.px[4][6] = self.P("flame", 5)

    def _shim(self, ramps=None):
        class S:
            pass
        s = S()
        pal = self.P
        names = {"timber": "mud", "gold": "lichen", "shadow": "shadow", "grass": "rock warm"}
        names.update(ramps or {})
        s.P = lambda ramp, k: pal(names.get(ramp, ramp), k + (1 if ramp == "timber" else 0))
        s.shadow = lambda piece, cx, cy, rx, ry, n=2: OutdoorObjects.shadow(None, piece, cx, cy, rx, ry, n)
        return s


def build_all():
    return Outdoor().build(), Interior().build(), Cave().build()


def main():
    for ts in build_all():
        ts.write()


if __name__ == "__main__":
    main()
