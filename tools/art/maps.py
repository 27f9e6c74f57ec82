#!/usr/bin/python3
"""Velmora's world: writes the Tiled maps data/maps/*.tmx.

Run:  /usr/bin/python3 tools/art/maps.py [--preview]

Each map is laid out here from terrain sketches and placed buildings, people,
chests and signs, and written as a Tiled 1.8 map that a modder then edits in
Tiled. The .tmx files are the sources now: running this again overwrites
what was edited in Tiled since (tools/art/README.md). With --preview each map is also rendered as the game draws it (ground,
townspeople, upper layer with its first-pixel rule) into /tmp/velmora-maps,
and the village view for the README into docs/images/village.png.

Terrain sketches are corner grids: the character at (c, r) is the terrain at
the top-left corner of cell (c, r), so a road two characters wide is one full
cell of dirt with a half cell either side.
"""

import math
import os
import random
import sys

from PIL import Image

import art_common
import tiles

ROOT = art_common.ROOT
MAP_DIR = os.path.join(ROOT, "data", "maps")
PREVIEW_DIR = "/tmp/velmora-maps"
SPRITES = os.path.join(ROOT, "src", "assets", "art", "sprites", "townspeople.png")
FACING = {"right": 0, "left": 2, "down": 4, "up": 6}
# the two townsperson looks by the names of the Tiled project's Appearance
# enum, and the game's numbers for them (its first look is the woman)
LOOKS = {"woman": 1, "oldMan": 2}

# corner-sketch characters, highest priority first, and the tile sets they
# name; '.' is the plain ground with its scattered variations
OUTDOOR_TERRAINS = [("~", "water"), ("R", "rock"), ("F", "forest"), ("#", "dirt")]
OUTDOOR_GROUND = ("grass", ["grass_flowers_red", "grass_flowers_gold", "grass_flowers_white", "grass_tufts",
                            "grass_stones", "grass_clover", "grass_dark", "grass_tufts"], 150)
CAVE_TERRAINS = [("~", "pool"), ("R", "wall")]
CAVE_GROUND = ("floor", ["floor_pebbles", "floor_moss", "floor_pebbles", "bones", "floor_moss", "mushrooms",
                         "floor_pebbles", "floor_moss"], 90)
# How far each room of the two interior maps is moved right from where its
# layout below is written: eleven cells of black between neighbours, so that
# the screen around the hero (9 cells to his left, 10 to his right) never
# shows the room next door.
ROOM_SHIFT = {"items": 0, "weapons": 6, "inn": 12, "tavern": 19, "home": 0, "elder": 6, "cottage": 12}
# Outdoor things drawn on a square of plain grass: they may stand only on a
# cell the sketch left as grass, or they cut a notch into road, wood or water.
ON_GRASS = ("tree", "apple_tree", "pine", "signpost", "notice_board", "barrel", "crate", "hay", "bush",
            "boulder", "stump", "chest", "well", "fence")
FULL_VARIANTS = {"forest_15": ["forest_full_1", "forest_full_2", "forest_full_3"],
                 "wall_15": ["wall_full_1", "wall_full_2"]}


class Map:
    def __init__(self, output, tmx, tileset, width, height, fill):
        self.output, self.tmx, self.ts = output, tmx, tileset
        self.w, self.h = width, height
        self.fill = self.ts.names[fill]
        self.ground = [[self.fill] * width for _ in range(height)]
        self.upper = [[0] * width for _ in range(height)]
        self.objects = []
        self.corner = None
        self.dx = 0          # where the room being laid out lies along the map
        self.terrain = None  # the ground as the sketch resolved it, before anything was placed
        self.misplaced = []
        self.grass = {n for name, n in tileset.names.items() if name.startswith(("grass", "floor"))}

    def at(self, dx):
        """Lay out what follows dx columns further right."""
        self.dx = dx
        return self

    # ---- terrain -------------------------------------------------------------

    def sketch(self, fill="."):
        self.corner = [[fill] * (self.w + 1) for _ in range(self.h + 1)]

    def area(self, x0, y0, x1, y1, ch):
        for y in range(max(0, y0), min(self.h, y1) + 1):
            for x in range(max(0, x0), min(self.w, x1) + 1):
                self.corner[y][x] = ch

    def blob(self, cx, cy, rx, ry, ch, seed=0):
        rng = random.Random(seed)
        wob = [rng.uniform(0.8, 1.15) for _ in range(16)]
        for y in range(int(cy - ry) - 2, int(cy + ry) + 3):
            for x in range(int(cx - rx) - 2, int(cx + rx) + 3):
                if not (0 <= x <= self.w and 0 <= y <= self.h):
                    continue
                a = math.atan2(y - cy, x - cx)
                k = wob[int((a + math.pi) / (2 * math.pi) * 16) % 16]
                if ((x - cx) / (rx * k)) ** 2 + ((y - cy) / (ry * k)) ** 2 <= 1:
                    self.corner[y][x] = ch

    def resolve(self, terrains=OUTDOOR_TERRAINS, ground=OUTDOOR_GROUND):
        """Turn the corner sketch into ground tiles."""
        ts = self.ts
        for r in range(self.h):
            for c in range(self.w):
                cs = [self.corner[r][c], self.corner[r][c + 1], self.corner[r + 1][c], self.corner[r + 1][c + 1]]
                kinds = [(k, t) for k, t in terrains if k in cs]
                h = (c * 7919 + r * 104729) % 1000
                if not kinds:
                    t = ground[0]
                    if h < ground[2]:
                        t = ground[1][h % 8]
                    self.ground[r][c] = ts.names[t]
                    continue
                k, terrain = kinds[0]
                mask = sum(1 << i for i, ch in enumerate(cs) if ch == k)
                name = "%s_%d" % (terrain, mask)
                variants = FULL_VARIANTS.get(name)
                if variants and (name.startswith("forest") or h < 200) and h % (len(variants) + 1):
                    name = variants[h % (len(variants) + 1) - 1]
                if name == "dirt_15" and h < 60:
                    name = "dirt_pebbles"
                self.ground[r][c] = ts.names[name]
        self.terrain = [row[:] for row in self.ground]

    # ---- placing -------------------------------------------------------------

    def put(self, x, y, name):
        if self.terrain and self.ts.name != "interior" and name.startswith(ON_GRASS):
            under = self.ground[y][x + self.dx]
            if under != self.terrain[y][x + self.dx] or under not in self.grass:
                self.misplaced.append((name, x + self.dx, y))
        self.ground[y][x + self.dx] = self.ts.names[name]

    def up(self, x, y, name):
        self.upper[y][x + self.dx] = self.ts.names[name]

    def rect(self, x0, y0, x1, y1, name):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, name)

    def piece(self, x, y, name, cols, rows, upper_rows=()):
        for r in range(rows):
            for c in range(cols):
                self.put(x + c, y + r, "%s_%d_%d" % (name, c, r))
        for r in upper_rows:
            for c in range(cols):
                self.up(x + c, y + r, "%s_up_%d_%d" % (name, c, r))

    def free_near(self, x, y):
        """The nearest cell to (x, y) a person can stand on."""
        for d in range(0, 6):
            for yy in range(y - d, y + d + 1):
                for xx in range(x - d, x + d + 1):
                    if self.ground[yy][xx] not in self.ts.blocking:
                        return xx, yy
        raise AssertionError((self.output, "no free cell near", x, y))

    def person(self, x, y, name, message, appearance, facing="down", stationary=False):
        assert len(message.encode("latin-1")) <= 2003, name
        assert appearance in LOOKS, (name, appearance)
        self.objects.append(("townsperson", name, x + self.dx, y, dict(message=message, appearance=appearance,
                                                             facing=facing, stationary=stationary)))

    def item(self, x, y, item, name=""):
        self.objects.append(("item", name, x + self.dx, y, dict(item=item)))

    def chest(self, x, y, item):
        self.put(x, y, "chest")
        self.item(x, y, item, "chest")

    def exit(self, x, y, w, h, to, dx, dy, name=""):
        self.objects.append(("exit", name, x + self.dx, y, dict(map=to, x=dx, y=dy, w=w, h=h)))

    # ---- output --------------------------------------------------------------

    def write(self, palette):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="16" tileheight="16" infinite="0" nextlayerid="4" '
               'nextobjectid="%d">' % (self.w, self.h, len(self.objects) + 1),
               ' <properties>',
               '  <property name="fillTile" type="int" value="%d"/>' % self.fill,
               '  <property name="output" value="%s"/>' % self.output,
               '  <property name="palette" type="int" value="%d"/>' % palette,
               ' </properties>',
               ' <tileset firstgid="1" source="tilesets/%s.tsx"/>' % self.ts.name]
        for lid, (lname, grid, zero) in enumerate((("ground", self.ground, False), ("upper", self.upper, True)), 1):
            out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (lid, lname, self.w, self.h))
            out.append('  <data encoding="csv">')
            rows = []
            for r in range(self.h):
                rows.append(",".join(str(0 if (zero and t == 0) else t + 1) for t in grid[r]))
            out.append(",\n".join(rows))
            out.append('</data>')
            out.append(' </layer>')
        out.append(' <objectgroup id="3" name="objects">')
        for oid, (kind, name, x, y, props) in enumerate(self.objects, 1):
            nm = ' name="%s"' % xml(name) if name else ""
            if kind == "exit":
                out.append('  <object id="%d"%s type="exit" x="%d" y="%d" width="%d" height="%d">'
                           % (oid, nm, x * 16, y * 16, props["w"] * 16, props["h"] * 16))
                out.append('   <properties>')
                out.append('    <property name="map" value="%s"/>' % props["map"])
                out.append('    <property name="x" type="int" value="%d"/>' % props["x"])
                out.append('    <property name="y" type="int" value="%d"/>' % props["y"])
                out.append('   </properties>')
                out.append('  </object>')
                continue
            out.append('  <object id="%d"%s type="%s" x="%d" y="%d">' % (oid, nm, kind, x * 16 + 8, y * 16 + 8))
            out.append('   <properties>')
            if kind == "item":
                out.append('    <property name="item" value="%s"/>' % xml(str(props["item"])))
            else:
                out.append('    <property name="appearance" type="string" propertytype="Appearance" value="%s"/>'
                           % props["appearance"])
                out.append('    <property name="facing" value="%s"/>' % props["facing"])
                out.append('    <property name="message" value="%s"/>' % xml(props["message"]))
                out.append('    <property name="stationary" type="bool" value="%s"/>'
                           % ("true" if props["stationary"] else "false"))
            out.append('   </properties>')
            out.append('   <point/>')
            out.append('  </object>')
        out.append(' </objectgroup>')
        out.append('</map>')
        with open(os.path.join(MAP_DIR, self.tmx), "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")

    def render(self, region=None, people=True, scale=2):
        """The map as the game draws it: ground, townspeople, upper rows."""
        x0, y0, x1, y1 = region or (0, 0, self.w, self.h)
        cols = self.ts.pal.colours
        base, _ = tiles.read_gpl(os.path.join(tiles.PAL_DIR, "mapBase.gpl"))
        img = Image.new("RGB", ((x1 - x0) * 16, (y1 - y0) * 16))
        pix = img.load()

        def blit(cx, cy, rows, masked):
            for y in range(16):
                if masked and rows[y][0] == 0:
                    continue
                for x in range(16):
                    pix[(cx - x0) * 16 + x, (cy - y0) * 16 + y] = cols[rows[y][x]]
        for r in range(y0, y1):
            for c in range(x0, x1):
                blit(c, r, self.ts.tiles[self.ground[r][c]], False)
        if people:
            sheet = Image.open(SPRITES)
            sp = sheet.load()
            for kind, name, x, y, props in self.objects:
                if kind != "townsperson" or not (x0 <= x < x1 and y0 <= y < y1):
                    continue
                index = (LOOKS[props["appearance"]] - 1) * 8 + FACING[props["facing"]]
                for yy in range(17):
                    for xx in range(16):
                        v = sp[index * 16 + xx, yy]
                        py = (y - y0) * 16 + yy - 3
                        if v and py >= 0:
                            pix[(x - x0) * 16 + xx, py] = base[v]
        for r in range(y0, y1):
            for c in range(x0, x1):
                if self.upper[r][c]:
                    blit(c, r, self.ts.tiles[self.upper[r][c]], True)
        return img.resize((img.width * scale, img.height * scale), Image.NEAREST)


def xml(text):
    return (text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;"))


class Outdoor(Map):
    def house(self, x, y, w, roof, wall, door=0, columns=None, chimney=None):
        """Three rows of roof (the top one drawn over the hero) and two of wall.
        columns names the wall piece of each column; the door is walkable."""
        for c in range(w):
            kind = "left" if c == 0 else "right" if c == w - 1 else ("chimney" if c == chimney else "mid")
            for r in range(3):
                self.put(x + c, y + r, "%s_%s_%d" % (roof, kind, r))
            self.up(x + c, y, "%s_%s_up" % (roof, kind))
            piece = (columns or {}).get(c)
            if piece is None:
                piece = "left" if c == 0 else "right" if c == w - 1 else ("door" if c == door else "window")
            for r in range(2):
                self.put(x + c, y + 3 + r, "%s_%s_%d" % (wall, piece, r))
        return x + door, y + 4

    def tree(self, x, y, kind="tree"):
        self.piece(x, y, kind, 2, 3, (0, 1))

    def pine(self, x, y):
        self.piece(x, y, "pine", 1, 2, (0,))


def build_village(out):
    m = Outdoor("maps.001", "village.tmx", out, 66, 50, "forest_full_1")
    m.sketch("F")
    m.area(11, 8, 54, 42, ".")
    # ragged wood edges
    for i, (cx, cy, rx, ry) in enumerate(((11, 20, 2, 4), (12, 34, 2.5, 3), (30, 42, 5, 2), (46, 42, 3, 2),
                                          (54, 30, 2, 4), (54, 11, 2, 3), (20, 8, 3, 1.5), (44, 8, 2, 1.2))):
        m.blob(cx, cy, rx, ry, "F", i)
    m.area(54, 13, 64, 19, ".")                       # the way east
    m.blob(60, 12, 3, 1.5, "F", 9)
    m.blob(61, 20, 3, 1.5, "F", 10)
    m.area(12, 15, 64, 16, "#")                        # main street
    m.area(34, 16, 35, 36, "#")                        # the lane south
    m.area(29, 19, 40, 24, "#")                        # the square
    m.area(15, 32, 48, 33, "#")                        # back street
    m.area(15, 28, 16, 33, "#")
    m.blob(22, 39, 4, 2.2, "~", 3)                     # the duck pond
    houses = {
        "home": (20, 9, 5, "roof_thatch", "wall_timber", 2, None, 3),
        "items": (27, 9, 6, "roof_red", "wall_timber", 3, {1: "sign_potion"}, 4),
        "weapons": (38, 9, 6, "roof_slate", "wall_stone", 2, {4: "sign_sword"}, None),
        "elder": (12, 23, 5, "roof_thatch", "wall_stone", 3, None, 1),
        "inn": (23, 26, 8, "roof_red", "wall_timber", 4, {2: "sign_bed", 6: "sign_bed"}, 6),
        "tavern": (39, 26, 6, "roof_slate", "wall_timber", 2, {4: "sign_mug"}, 1),
        "cottage": (46, 18, 5, "roof_thatch", "wall_timber", 2, None, None),
    }
    doors = {k: (h[0] + h[5], h[1] + 4) for k, h in houses.items()}
    for dx, dy in doors.values():                      # a short path from every door
        m.area(dx, dy + 1, dx + 1, dy + 1, "#")
    m.area(47, 23, 49, 23, "#")
    for x, y in ((35, 21), (31, 18), (38, 18)):        # grass left round the well and signs
        m.area(x, y, x + 1, y + 1, ".")
    m.resolve()
    for h in houses.values():
        m.house(*h[:5], door=h[5], columns=h[6], chimney=h[7])
    # the square
    m.put(35, 21, "well")
    m.item(35, 21, "Old Well")
    m.put(31, 18, "signpost")
    m.item(31, 18, "Signpost")
    m.put(38, 18, "notice_board")
    m.item(38, 18, "Notice Board")
    # trees and gardens
    for x, y, kind in ((14, 9, "tree"), (15, 17, "apple_tree"), (44, 20, "tree"), (49, 10, "tree"),
                       (26, 17, "apple_tree"), (50, 33, "tree"), (19, 26, "tree"), (30, 35, "tree"),
                       (38, 36, "apple_tree"), (52, 20, "tree"), (13, 37, "tree")):
        m.tree(x, y, kind)
    for x, y in ((33, 9), (45, 10), (26, 36), (42, 38), (50, 38), (13, 29)):
        m.pine(x, y)
    for x in range(17, 23):
        m.put(x, 19, "fence_h")
        m.put(x, 23, "fence_h")
    for y in range(20, 23):
        m.put(17, y, "fence_v")
        m.put(22, y, "fence_v")
    m.put(20, 23, "grass")                              # the gate
    m.put(19, 21, "hay")
    m.put(20, 20, "hay")
    m.put(45, 30, "barrel")
    m.put(46, 30, "barrel")
    m.put(45, 29, "crate")
    m.put(37, 13, "crate")
    m.put(37, 12, "barrel")
    m.put(26, 13, "bush")
    m.put(19, 13, "bush")
    m.put(51, 27, "boulder")
    m.put(41, 20, "stump")
    m.chest(21, 21, "Healing Herb")
    m.chest(53, 36, "Coin Pouch")
    # doors into the houses, and the road east
    inside = {"items": ("maps.003", 16, 16), "weapons": ("maps.003", 30, 16), "inn": ("maps.003", 45, 17),
              "tavern": ("maps.003", 61, 17), "home": ("maps.004", 16, 15), "elder": ("maps.004", 30, 15),
              "cottage": ("maps.004", 43, 15)}
    for key, (to, x, y) in inside.items():
        dx, dy = doors[key]
        m.exit(dx, dy, 1, 1, to, x + ROOM_SHIFT[key], y, key + " door")
    m.exit(63, 13, 1, 6, "maps.002", 13, 30, "road east")
    village_people(m)
    return m


# ==========================================================================
# The people of Thornby and what they say
# ==========================================================================

def village_people(m):
    m.person(25, 16, "Marta",
             "Tobin! Mireth! Off again, you two? Mireth, love, the herbs you brought for my cough worked a treat. "
             "And mind the quarry road past the bridge; old Cobb went up to the quarry four days ago and hasn't come home.",
             "woman", "left")
    m.person(33, 20, "Edda",
             "There you are, Tobin. My gran said this well goes down to the same black water that fills the "
             "quarry caves. If you go up there after Cobb, keep Mireth close and be home by dark.", "woman")
    m.person(36, 17, "Lark",
             "I'm the fastest runner in the village! Nim says the wolves come down to the river at dusk, "
             "but I've never seen one.", "woman", "right")
    m.person(41, 23, "Nim",
             "Lark thinks she's fast. I found a chest at the edge of the woods once, down past the tavern, "
             "but it was too heavy to carry. Maybe it's still there.", "oldMan")
    m.person(29, 14, "Dunstan",
             "Wenna's shop smells of camphor and woodsmoke. Her tonic got me back on my feet after the "
             "harvest fever. Costs a fair bit, but it's worth every coin.", "oldMan", "up")
    m.person(44, 16, "Rowan",
             "Brannoc the smith has a new batch of bucklers. Oak, bound in iron, light enough for a girl "
             "of twelve to carry. I bought one for my boy.", "woman", "left")
    m.person(50, 15, "Edric",
             "Halt, traveller... oh, it's you, Tobin. The reeve has me watching the east road. Down this road "
             "is the Millbrook bridge, and past that the quarry hill. Nobody goes up there since the rockfall. "
             "Nobody but Cobb, the old fool, and he's not come back. If you mean to look for him, go armed. "
             "Brannoc will sell you a blade, and Wenna a tonic or two. Come back alive, mind.",
             "oldMan", "left", True)
    m.person(30, 31, "Hale",
             "The inn's full of merchants waiting for the bridge toll to drop. Hob the innkeeper has never "
             "been happier.", "oldMan", "down")
    m.person(44, 33, "Ysolde",
             "Greta's tavern does a honey cake that would make a bishop weep. She keeps the recipe locked in "
             "a chest. I've asked.", "woman", "right")
    m.person(24, 35, "Pip",
             "Quack! That's what the ducks say. I'm feeding them. Don't tell Mother I took the bread.", "oldMan")
    m.person(18, 29, "Old Aldwin",
             "Forty years I've lived in Thornby. In my day the quarry gave the whole valley its stone. "
             "Then the deep gallery came down on six good men. The elder sealed it... or thought he had.", "oldMan",
             "up")


def build_fields(out):
    m = Outdoor("maps.002", "fields.tmx", out, 96, 66, "forest_full_2")
    m.sketch("F")
    m.area(11, 10, 88, 56, ".")
    for i, (cx, cy, rx, ry) in enumerate(((11, 16, 2, 5), (11, 46, 2.5, 6), (24, 10, 6, 2), (62, 56, 7, 2),
                                          (88, 20, 2, 6), (88, 44, 2, 5), (36, 56, 5, 2), (80, 10, 5, 2),
                                          (20, 25, 4, 2.3), (30, 46, 5, 3), (58, 46, 4, 3))):
        m.blob(cx, cy, rx, ry, "F", i + 20)
    m.area(10, 27, 12, 34, ".")                       # the way west into the village
    m.area(10, 30, 86, 31, "#")                        # the road
    m.area(72, 26, 73, 31, "#")                        # up to the quarry
    m.area(60, 16, 84, 25, "R")                        # the quarry hill
    m.blob(70, 16, 9, 2.5, "R", 40)
    m.blob(66, 18, 3, 1.6, ".", 42)                     # a grassy hollow on the hill
    m.area(72, 25, 73, 26, ".")
    # the Millbrook, wandering south through the woods
    for y in range(0, 67):
        x = 46 + 2.5 * math.sin(y / 6.0) + 1.2 * math.sin(y / 2.7)
        # straight where the bridge crosses, bending back to its course over four rows
        w = max(0.0, min(1.0, 1 - (abs(y - 30) - 4) / 5.0))
        x = x * (1 - w) + 42 * w
        m.area(int(x), y, int(x) + 2, y, "~")
    m.blob(44, 44, 5, 3, "~", 41)                      # the fishing pool
    m.resolve()
    # the bridge, as wide as the road: its abutments on the banks, planks over the water
    for y, part in ((29, 0), (30, 1), (31, 2)):
        m.put(41, y, "bridge_left_%d" % part)
        m.put(44, y, "bridge_right_%d" % part)
        for x in (42, 43):
            m.put(x, y, ("bridge_top", "bridge", "bridge_bottom")[part])
    m.put(72, 24, "cave_mouth_top")
    m.put(72, 25, "cave_mouth")
    m.exit(72, 25, 1, 1, "maps.005", 21, 38, "quarry cave")
    m.exit(11, 27, 1, 7, "maps.001", 61, 15, "road west")
    # farm: a fenced paddock with hay, and an orchard
    for x in range(16, 27):
        m.put(x, 34, "fence_h")
        m.put(x, 41, "fence_h")
    for y in range(35, 41):
        m.put(16, y, "fence_v")
        m.put(26, y, "fence_v")
    m.put(21, 41, "grass")
    for x, y in ((18, 36), (19, 36), (22, 38), (24, 36), (18, 39)):
        m.put(x, y, "hay")
    for x, y in ((18, 13), (22, 13), (26, 13), (30, 13), (18, 18), (22, 18), (26, 18), (30, 18)):
        m.tree(x, y, "apple_tree")
    for x, y, kind in ((34, 24, "tree"), (39, 36, "tree"), (52, 36, "tree"), (55, 25, "tree"), (62, 34, "tree"),
                       (78, 34, "tree"), (66, 40, "tree"), (12, 24, "tree"), (36, 14, "tree")):
        m.tree(x, y, kind)
    for x, y in ((41, 22), (52, 20), (54, 40), (70, 46), (76, 44), (82, 38), (33, 40), (61, 48), (24, 48)):
        m.pine(x, y)
    for x, y, name in ((37, 33, "boulder"), (53, 26, "bush"), (58, 33, "bush"), (64, 28, "stump"),
                       (74, 27, "boulder"), (28, 28, "bush"), (80, 41, "boulder"), (50, 48, "bush")):
        m.put(x, y, name)
    m.put(36, 28, "signpost")
    m.item(36, 28, "Fingerpost")
    m.put(70, 27, "signpost")
    m.item(70, 27, "Warning Sign")
    m.chest(25, 40, "Healing Herb")
    m.chest(85, 33, "Star Sprig")
    m.chest(57, 52, "Coin Pouch")
    m.chest(13, 50, "Leather Cap")
    m.person(34, 31, "Sarro",
             "Sarro's the name, pots and ribbons the trade. They say the river's up this spring. "
             "I'd not cross that bridge with a full cart if the boards weren't new.", "oldMan", "right")
    m.person(22, 37, "Osric",
             "The ewes are up on the hill pasture till shearing, so the paddock's all hay for now. Mireth, "
             "your staff frightens them. Hold it low when you pass, there's a good girl.", "oldMan")
    m.person(*m.free_near(42, 41), "Pell",
             "Shh. The trout are rising. Wolves drink at this pool at dusk, so I fish at noon. "
             "Cobb passed me four days back with a lamp and a pick, muttering about silver in the "
             "deep gallery.", "oldMan", "left", True)
    m.person(60, 38, "Fen",
             "I've lost one of my ewes up by the quarry. I heard something down in the cave mouth... "
             "a knocking, like a pick on stone. Ghosts, Mother says. I think it's Cobb.", "woman")
    m.person(52, 29, "Garth",
             "Toll's a silver crown a wheel this spring, nothing for folk on foot. The reeve's orders. "
             "Mind the quarry, the hill's been groaning since the thaw.", "oldMan", "down", True)
    return m


def build_shops(inside):
    m = Indoor("maps.003", "shops.tmx", inside, 90, 28, "black")
    m.at(ROOM_SHIFT["items"])
    # Wenna's shop of herbs and tonics
    door = m.room(12, 10, 20, 16, {12: "shelf_bottles", 13: "shelf_bottles", 14: "window", 15: "shelf_bottles",
                                   16: "shelf_bottles", 17: "plain", 18: "window", 19: "shelf_books",
                                   20: "shelf_bottles"}, 16)
    m.counter(13, 18, 12, {15: "scales"})
    m.item(16, 12, "Item Counter")
    m.put(12, 12, "pots")
    m.put(19, 12, "sacks")
    m.put(20, 12, "pots")
    m.put(12, 16, "plant")
    m.put(20, 16, "sacks")
    m.rect(14, 14, 18, 15, "floor_worn")
    m.exit(door[0], door[1], 1, 1, "maps.001", 30, 14, "to the square")
    m.person(16, 11, "Wenna",
             "Welcome, Tobin. The tonic's fresh today: feverfew, willow and something I won't name. "
             "Step up to the counter if you're buying.", "woman", "down", True)
    m.person(14, 15, "Bess",
             "Wenna's tonic cured my husband's gout. Mind you, it also turned his beard green for a week.", "woman")
    # Brannoc's smithy and armoury
    m.at(ROOM_SHIFT["weapons"])
    door = m.room(26, 10, 34, 16, {26: "weapon_rack", 27: "weapon_rack", 28: "plain", 29: "weapon_rack",
                                   30: "weapon_rack", 31: "window", 32: "weapon_rack", 33: "weapon_rack",
                                   34: "plain"}, 30, "flagstones")
    m.counter(27, 33, 12)
    m.item(30, 12, "Weapon Counter")
    m.put(26, 12, "crate")
    m.put(34, 12, "barrel")
    m.put(26, 16, "barrel")
    m.put(34, 15, "crate")
    m.put(34, 16, "crate")
    m.exit(door[0], door[1], 1, 1, "maps.001", 40, 14, "to the street")
    m.person(30, 11, "Brannoc",
             "Swords, vests, bucklers, caps and gloves, all of it made here in Thornby. "
             "The hazel staff is for a hand that knows the old words... Mireth's hand, I'd say.",
             "oldMan", "down", True)
    m.person(28, 15, "Wat",
             "I'm Brannoc's apprentice. He says I'll make my first sword next winter. "
             "Till then I sweep.", "oldMan", "right")
    # the Sleeping Fox inn
    m.at(ROOM_SHIFT["inn"])
    door = m.room(40, 10, 51, 17, {40: "window", 41: "plain", 42: "shelf_plates", 43: "plain", 44: "window",
                                   45: "plain", 46: "plain", 47: "window", 48: "plain", 49: "plain",
                                   50: "window", 51: "plain"}, 45)
    m.counter(41, 44, 12, {42: "book"})
    m.item(43, 12, "Inn Counter")
    for x, colour in ((47, "blue"), (49, "green"), (51, "velvet")):
        m.bed(x, 10, colour)
    m.put(48, 14, "table")
    m.put(47, 14, "stool")
    m.put(41, 16, "plant")
    m.put(51, 16, "barrel")
    for y in range(14, 17):
        for x in range(43, 47):
            m.put(x, y, "rug_%d_%d" % (0 if x == 43 else 2 if x == 46 else 1, y - 14))
    m.exit(door[0], door[1], 1, 1, "maps.001", 27, 31, "to the back street")
    m.person(43, 11, "Hob",
             "Room and board at the Sleeping Fox. The beds are dry and the rats are small. "
             "Best I can say for any inn this side of the river.", "oldMan", "down", True)
    m.person(49, 15, "Merchant Tull",
             "Three days I've waited for the toll to come down. Three days of Hob's stew! "
             "I'd pay the toll twice over now just to taste something else.", "oldMan", "left")
    m.person(45, 13, "Ansel",
             "I came up from the south to buy quarry stone. Nobody will sell. They say the hill is cursed "
             "since the deep gallery fell. Cursed! It's stone. Stone doesn't curse.", "oldMan")
    # Greta's tavern, the Copper Kettle
    m.at(ROOM_SHIFT["tavern"])
    door = m.room(56, 10, 66, 17, {56: "kegs", 57: "kegs", 58: "kegs", 59: "plain", 62: "window",
                                   63: "plain", 64: "shelf_plates", 65: "plain", 66: "window",
                                   60: None, 61: None}, 61)
    m.hearth(60, 10)
    m.counter(56, 59, 12, {58: "mugs"})
    m.item(57, 12, "Tavern Counter")
    for x, y in ((63, 12), (60, 15), (65, 15)):
        m.put(x, y, "table")
    for x, y in ((62, 12), (64, 12), (59, 15), (61, 15), (64, 15), (66, 15)):
        m.put(x, y, "stool")
    m.put(56, 16, "barrel")
    m.put(66, 17, "crate")
    m.exit(door[0], door[1], 1, 1, "maps.001", 41, 31, "to the back street")
    m.person(57, 11, "Greta",
             "Sit, sit! Ale, cider, or my honey cake? No, the recipe stays in my chest, Ysolde can ask till "
             "she's grey.", "woman", "down", True)
    m.person(63, 14, "Bram",
             "The wolves are bolder this spring. Took two of Osric's lambs. If the reeve weren't so tight "
             "with his coin he'd hire hunters.", "oldMan", "up")
    m.person(60, 16, "Cora",
             "Tobin, is it true you and Mireth mean to go up to the quarry? Everyone here's talking about it. "
             "My father worked the deep gallery before it fell. He said the lower seam shone like moonlight "
             "when a lamp touched it, silver in the rock, veins of it as thick as your thumb. The elder had "
             "the passage walled up after the rockfall and forbade anyone to dig there again. Cobb always "
             "swore the wall was never finished. If he's gone down there alone, he'll have taken the north "
             "passage to the old gallery, and he'll be trapped if the roof came down again. Take a lamp, take "
             "herbs, and if you find him, tell him Cora's father never blamed him.", "woman", "left")
    return m


def build_homes(inside):
    m = Indoor("maps.004", "homes.tmx", inside, 68, 26, "black")
    m.at(ROOM_SHIFT["home"])
    # Tobin's home
    door = m.room(12, 10, 20, 15, {12: "window", 13: "plain", 14: None, 15: None, 16: "plain",
                                   17: "shelf_plates", 18: "plain", 19: "window", 20: "plain"}, 16)
    m.hearth(14, 10)
    m.bed(19, 10, "blue")
    m.bed(12, 10, "green")
    m.put(17, 13, "table")
    m.put(16, 13, "stool")
    m.put(18, 13, "stool")
    m.put(20, 15, "barrel")
    m.chest(13, 15, "Moon Phial")
    m.exit(door[0], door[1], 1, 1, "maps.001", 22, 14, "out")
    m.person(15, 13, "Grandad",
             "Your mother's out at the well again, lad. There's a phial of moon water in the chest by the door. "
             "Take it. Mireth will know what to do with it if I don't.", "oldMan", "right", True)
    # Elder Aldous's house
    m.at(ROOM_SHIFT["elder"])
    door = m.room(26, 10, 34, 15, {26: "shelf_books", 27: "shelf_books", 28: "window", 29: "plain",
                                   30: "shelf_books", 31: "shelf_books", 32: "window", 33: "shelf_books",
                                   34: "shelf_books"}, 30)
    m.put(27, 12, "table")
    m.put(31, 12, "table")
    m.put(32, 12, "stool")
    m.bed(34, 10, "velvet")
    m.put(26, 15, "plant")
    m.put(34, 15, "pots")
    m.put(33, 13, "bench")
    m.item(33, 13, "Ledger")
    m.item(27, 9, "Bookshelf")
    m.chest(26, 13, "Felling Axe")
    for y in range(13, 16):
        for x in range(28, 32):
            m.put(x, y, "rug_%d_%d" % (0 if x == 28 else 2 if x == 31 else 1, y - 13))
    m.exit(door[0], door[1], 1, 1, "maps.001", 15, 28, "out")
    m.person(29, 11, "Elder Aldous",
             "So. Cobb has gone into the quarry. I sealed that gallery myself, the year of the rockfall, "
             "and I was wrong to think a wall would keep a stubborn man out. Take my father's axe from the "
             "chest, Tobin; it is heavy, but you have the arms for it.", "oldMan", "down", True)
    m.person(30, 14, "Tam",
             "Grandfather hasn't slept since Cobb went missing. He keeps reading that old ledger on the "
             "bench. Mireth, will you make him one of your teas before you go?", "oldMan", "up")
    # Ysolde's cottage
    m.at(ROOM_SHIFT["cottage"])
    door = m.room(40, 10, 47, 15, {40: "window", 41: "plain", 42: "shelf_plates", 43: "plain",
                                   44: "window", 45: "plain", 46: "shelf_bottles", 47: "plain"}, 43)
    m.bed(47, 10, "green")
    m.put(41, 12, "table")
    m.put(42, 12, "stool")
    m.put(40, 15, "sacks")
    m.put(47, 15, "pots")
    m.chest(40, 12, "Honey Cake")
    m.put(46, 10, "pots")
    m.item(46, 10, "Dye Pots")
    m.exit(door[0], door[1], 1, 1, "maps.001", 48, 23, "out")
    m.person(44, 13, "Wren",
             "Mother's off to the tavern again, to ask Greta for that cake recipe. She says I may open the "
             "chest by the window if I'm good. I'm always good.", "woman")
    return m


def build_cave(cave):
    m = Map("maps.005", "cave.tmx", cave, 64, 50, "wall_full_1")
    m.sketch("R")
    m.area(20, 30, 22, 40, ".")                        # the way in
    m.blob(22, 25, 7, 5, ".", 1)                       # first chamber
    m.area(28, 23, 46, 25, ".")                        # east passage
    m.blob(49, 22, 8, 6, ".", 2)                       # the pool chamber
    m.blob(50, 21, 4, 2.6, "~", 3)
    m.area(47, 27, 48, 34, ".")
    m.blob(47, 37, 6, 4, ".", 4)                       # crystal grotto
    m.area(15, 14, 17, 22, ".")                        # north passage
    m.blob(19, 12, 7, 3.6, ".", 5)                     # Cobb's gallery
    m.area(53, 14, 54, 17, ".")
    m.blob(54, 11, 4, 2.6, ".", 6)
    m.resolve(CAVE_TERRAINS, CAVE_GROUND)
    m.put(21, 39, "exit_light")
    m.exit(21, 39, 1, 1, "maps.002", 72, 26, "daylight")
    for x, y, name in ((18, 24, "stalagmite"), (26, 27, "stalagmite"), (24, 22, "boulder"), (44, 37, "crystals"),
                       (50, 38, "crystals"), (47, 40, "crystals"), (53, 25, "stalagmite"), (45, 19, "boulder"),
                       (22, 11, "prop"), (16, 11, "prop"), (19, 13, "boulder"), (56, 10, "crystals")):
        m.put(x, y, name)
    m.chest(51, 36, "Chain Shirt")
    m.chest(20, 10, "Miner's Helm")
    m.chest(55, 11, "Silver Purse")
    m.chest(44, 25, "Mail Gauntlet")
    m.chest(26, 24, "Healing Herb")
    m.item(44, 37, "Silver Ring")                     # a glint among the crystals
    m.person(18, 12, "Cobb",
             "Tobin? Tobin! Thank the stars. My lamp gave out in the north passage and I've been "
             "going round in circles for days. Silver, lad, I was right, there's silver. I left a purse of it "
             "by the crystals in the far chamber, past the pool. Take it, with my thanks. I'll follow you out "
             "once my legs work again. Tell Marta I'm sorry for the fright.", "oldMan", "down", True)
    return m


class Indoor(Map):
    def room(self, x0, y0, x1, y1, faces=None, door=None, floor="floor"):
        """Floor x0..x1, y0..y1; the north wall's face in the two rows above;
        wall tops round the rest; a doorway in the south wall at column door."""
        self.rect(x0, y0, x1, y1, floor)
        for x in range(x0, x1 + 1):
            kind = (faces or {}).get(x, "plain")
            if kind:
                self.put(x, y0 - 2, "face_%s_0" % kind)
                self.put(x, y0 - 1, "face_%s_1" % kind)
            self.put(x, y1 + 1, "doorway" if x == door else "south")
        for y in range(y0 - 2, y1 + 1):
            self.put(x0 - 1, y, "side_left")
            self.put(x1 + 1, y, "side_right")
        self.put(x0 - 1, y1 + 1, "corner_sw")
        self.put(x1 + 1, y1 + 1, "corner_se")
        return door, y1 + 1

    def hearth(self, x, y0):
        self.put(x, y0 - 2, "hearth_0_0")
        self.put(x + 1, y0 - 2, "hearth_1_0")
        self.put(x, y0 - 1, "hearth_0_1")
        self.put(x + 1, y0 - 1, "hearth_1_1")

    def counter(self, x0, x1, y, goods=None):
        for x in range(x0, x1 + 1):
            part = "left" if x == x0 else "right" if x == x1 else (goods or {}).get(x, "mid")
            self.put(x, y, "counter_%s" % part)

    def bed(self, x, y, colour):
        self.put(x, y, "bed_%s_head" % colour)
        self.put(x, y + 1, "bed_%s_foot" % colour)


def check(m, maps):
    """What the game relies on: enclosed walkable areas in the hero's bounds,
    people on free cells, chests and signs where the hero can face them."""
    ts = m.ts
    blocked = lambda x, y: not (0 <= x < m.w and 0 <= y < m.h) or m.ground[y][x] in ts.blocking
    exits = {}
    for kind, name, x, y, p in m.objects:
        if kind == "exit":
            for yy in range(y, y + p["h"]):
                for xx in range(x, x + p["w"]):
                    exits[(xx, yy)] = p
    starts = [(23, 15)] if m.output == "maps.001" else []
    for other in maps:
        for kind, name, x, y, p in other.objects:
            if kind == "exit" and p["map"] == m.output:
                starts.append((p["x"], p["y"]))
    seen, todo = set(), list(starts)
    for sx, sy in starts:
        assert not blocked(sx, sy), (m.output, "arrival on a blocking cell", sx, sy)
        assert (sx, sy) not in exits, (m.output, "arrival on an exit", sx, sy)
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or blocked(x, y):
            continue
        seen.add((x, y))
        assert 10 <= x <= 228 and 7 <= y <= 193 and x < m.w - 1 and y < m.h - 1, (m.output, "open edge", x, y)
        if (x, y) in exits:
            continue
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    assert not m.misplaced, (m.output, "not on plain grass", m.misplaced)
    cells = set()
    people = 0
    for kind, name, x, y, p in m.objects:
        if kind == "townsperson":
            people += 1
            assert not blocked(x, y) and (x, y) not in exits and (x, y) not in cells, (m.output, name)
            assert (x, y) in seen or p["stationary"], (m.output, name, "out of reach")
            cells.add((x, y))
        if kind == "item":
            assert blocked(x, y), (m.output, name, p["item"], "items here sit on blocking cells", x, y)
            faced = [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
            assert any(c in seen for c in faced), (m.output, name, p["item"], "cannot be faced", x, y)
    assert people <= 29
    assert len({(p["map"], p["x"], p["y"]) for k, _, _, _, p in m.objects if k == "exit"}) <= 9
    return people


def main():
    out, inside, cave = tiles.build_all()
    os.makedirs(PREVIEW_DIR, exist_ok=True)
    maps = [(build_village(out), 1), (build_fields(out), 1), (build_shops(inside), 2),
            (build_homes(inside), 2), (build_cave(cave), 3)]
    total = 0
    for m, palette in maps:
        m.write(palette)
    faults = 0
    for m, palette in maps:
        try:
            total += check(m, [mm for mm, _ in maps])
        except AssertionError as e:
            print("fault:", e)
            faults += 1
    print("townspeople:", total)
    if "--preview" in sys.argv:
        for m, palette in maps:
            m.render().save(os.path.join(PREVIEW_DIR, m.tmx.replace(".tmx", ".png")))
        village = maps[0][0]
        img = village.render((5, 2, 45, 32), scale=1)
        os.makedirs(os.path.join(ROOT, "docs", "images"), exist_ok=True)
        img.save(os.path.join(ROOT, "docs", "images", "village.png"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
