#!/usr/bin/env python3
"""Writes the seeds of every fuzz target, made from a build's data files and
the repository's sources, so that they follow data/ as it changes.

    make_seeds.py DATA_DIR REPO_DIR OUT_DIR

Each target gets OUT_DIR/<target>/. The input formats are described at the
top of each target's source under fuzz/."""
import base64
import gzip
import pathlib
import re
import shutil
import struct
import sys
import zlib

DATA, REPO, OUT = (pathlib.Path(arg) for arg in sys.argv[1:4])
ESC, TAB, ENTER, SHIFT, SPACE = 0x01, 0x0F, 0x1C, 0x2A, 0x39
UP, LEFT, RIGHT, DOWN = 0x48, 0x4B, 0x4D, 0x50  # after 0xE0


def layout(namespace):
    """The numbers of one namespace of the map file's layout header, the one
    definition the game and the tools read too."""
    text = (REPO / "src" / "world" / "map_file_layout.h").read_text()
    name = "velmora::" + namespace if namespace else "velmora"
    body = re.search(r"namespace %s \{(.*?)\n\}" % name, text, re.S).group(1)
    return {name: int(value) for name, value in re.findall(r"(\w+) = (\d+)\b(?=[,;])", body)}


SIZES, BLOCK, FIELD = layout(""), layout("mapBlock"), layout("townspersonField")
RECORD_SIZE, MAP_FILE_BYTES = SIZES["townspersonBytes"], SIZES["mapFileBytes"]
EXIT_LAYER, EXIT_X, EXIT_Y = BLOCK["exitLayer"], BLOCK["exitDestX"], BLOCK["exitDestY"]
PEOPLE_LAYER, RECORDS, PALETTE = BLOCK["townspeopleLayer"], BLOCK["townspeopleBlock"], BLOCK["paletteSelector"]
RECORD_BYTES, RECORD_COUNT = 165, 500
MAPS = sorted(path.name for path in DATA.glob("maps.*"))


def cell(column, row):
    return column * 200 + row


class Keys:
    def __init__(self):
        self.pairs = []

    def press(self, code, wait=1, extended=False, hold=1):
        if extended:
            self.pairs.append((wait, 0xE0))
            wait = 0
        self.pairs.append((wait, code))
        if extended:
            self.pairs.append((hold, 0xE0))
            hold = 0
        self.pairs.append((hold, code | 0x80))
        return self

    def down(self, code, wait=0, extended=False):
        if extended:
            self.pairs.append((wait, 0xE0))
            wait = 0
        self.pairs.append((wait, code))
        return self

    def up(self, code, wait=0, extended=False):
        return self.down(code | 0x80, wait, extended)

    def bytes(self):
        stream = b"".join(bytes(pair) for pair in self.pairs)
        return struct.pack("<H", len(stream)) + stream


def patch(file, offset, data):
    return bytes([file]) + struct.pack("<I", offset)[:3] + bytes([len(data)]) + data


def game_seeds():
    start = b"\x00\x00"  # maps.001, where the game starts
    walk = (Keys().press(RIGHT, 37, True, 10).press(DOWN, 2, True, 10).press(SPACE, 2, hold=10)
            .press(LEFT, 2, True, 10).press(UP, 2, True, 10).press(ESC, 4))
    yield "walk-around-the-start", start + walk.bytes()
    menu = (Keys().press(TAB, 37).press(SPACE, 12, hold=3).press(DOWN, 6, True).press(SPACE, 6)
            .press(ESC, 8).press(DOWN, 6, True).press(SPACE, 6).press(ESC, 8).press(ESC, 8))
    yield "party-menu-items-status-equipment", start + menu.bytes()
    step_right = Keys().press(RIGHT, 37, True, 16).press(ESC, 20)
    outside = struct.pack("<h", 300), struct.pack("<h", -5)
    yield "exit-outside-the-grid", start + step_right.bytes() + patch(0, EXIT_LAYER + cell(24, 15), b"\x01") + \
        patch(0, EXIT_X + 2, outside[0]) + patch(0, EXIT_Y + 2, outside[1])
    edge = struct.pack("<h", 0), struct.pack("<h", 199)
    yield "exit-to-the-grid-corner", start + step_right.bytes() + patch(0, EXIT_LAYER + cell(24, 15), b"\x01") + \
        patch(0, EXIT_X + 2, edge[0]) + patch(0, EXIT_Y + 2, edge[1]) + patch(0, PALETTE, b"\xff")
    # Townsperson 1 next to the hero, in mid-step, with a message that fills its field.
    record = RECORDS + RECORD_SIZE
    talk = Keys().press(RIGHT, 37, True, 2).press(SPACE, 2, hold=10).press(ESC, 40)
    person = struct.pack("<hhhhBBBBBB", 3, 0, 24, 15, 1, 0, 7, 9, 200, 3)
    yield "townsperson-in-mid-step-out-of-range", start + talk.bytes() + \
        patch(0, PEOPLE_LAYER + cell(24, 15), b"\x01") + patch(0, record + FIELD["offsetX"], person) + \
        b"".join(patch(0, record + 250 * i, b"x" * 250) for i in range(8))
    # Beside the first places of every map, facing them: act on it, or walk
    # into it at Left Shift's pace, or open the party menu there.
    arrows = (RIGHT, LEFT, DOWN, UP)
    for number, name in enumerate(MAPS):
        for place in range(8):
            for side in range(4):
                choice = 1 + 4 * place + side
                walk = (Keys().down(SHIFT, 36).down(arrows[side], 0, True).up(arrows[side], 10, True)
                        .press(ESC, 80, hold=4))
                yield f"{name}-place-{place}-side-{side}-walk-in", bytes([number, choice]) + walk.bytes()
            act = Keys().press(SPACE, 36, hold=6).press(ESC, 50)
            yield f"{name}-place-{place}-act", bytes([number, 1 + 4 * place + place % 4]) + act.bytes()
        menu = Keys().press(TAB, 36, hold=4).press(ESC, 30, hold=4).press(ESC, 10)
        yield f"{name}-party-menu", bytes([number, 1]) + menu.bytes()


def text_seeds():
    yield "instructions", b"\x00\x00" + (
        b"How to play: Press left shift to speed up text. Space to interact with things. Tab for main menu. "
        b"Esc to exit game. Esc in menus to get out of them.")
    yield "one-long-word", b"\x10\xf0" + b"W" * 300
    yield "backquotes-and-codes-without-glyphs", b"\x80\x7f" + bytes(range(1, 256)) + b"````a`b"


def map_file_seeds():
    for number, name in enumerate(MAPS):
        yield name, bytes([number]) + b"\x00\x00\x00"
    yield "maps.001-tiles-and-some-ground", b"\x00" + struct.pack("<I", 70000)[:3]
    yield "maps.001-a-kilobyte-long", b"\x00" + struct.pack("<I", MAP_FILE_BYTES + 1024)[:3]
    yield "maps.001-exit-beside-the-start", b"\x00\x00\x00\x00" + struct.pack("<I", EXIT_LAYER + cell(24, 15))[:3] + \
        b"\x01\x02"


def items_seeds():
    table = (DATA / "items.dat").read_bytes()
    for record in range(RECORD_COUNT):
        data = table[record * RECORD_BYTES:(record + 1) * RECORD_BYTES]
        if not any(data):
            continue
        for screen in range(5):
            yield f"record-{record}-screen-{screen}", struct.pack("<H", record) + bytes([screen, 0b1]) + data
    # A record past the item numbers a map can hold, worn and carried.
    yield "record-499-screen-1", struct.pack("<H", 499) + bytes([1, 0b1]) + table[RECORD_BYTES:2 * RECORD_BYTES]


def intro_seeds():
    tiles = (DATA / "intro.tdx").read_bytes()
    yield "band-tiles", b"\x00" + tiles[:1536]
    yield "cut-in-tile-3", b"\x01" + tiles[:800]
    yield "empty-file", b"\x01"
    yield "a-long-file", b"\x00" + tiles + b"\xff" * 100


def reencoded(tmx, encoding):
    """The map with every CSV layer written the way Tiled writes another encoding."""
    def layer(match):
        numbers = [int(value) for value in match.group(1).replace("\n", "").split(",") if value.strip()]
        raw = b"".join(struct.pack("<I", number) for number in numbers)
        if encoding == "xml":
            tiles = "\n".join(f'   <tile gid="{number}"/>' if number else "   <tile/>" for number in numbers)
            return f"<data>\n{tiles}\n  </data>"
        if encoding == "base64":
            body, attributes = raw, 'encoding="base64"'
        elif encoding == "zlib":
            body, attributes = zlib.compress(raw), 'encoding="base64" compression="zlib"'
        else:
            body, attributes = gzip.compress(raw, mtime=0), 'encoding="base64" compression="gzip"'
        return f"<data {attributes}>\n   {base64.b64encode(body).decode()}\n  </data>"
    return re.sub(r'<data encoding="csv">(.*?)</data>', layer, tmx, flags=re.S)


def tmx_seeds():
    for path in sorted((REPO / "data/maps").glob("*.tmx")):
        tmx = path.read_text()
        yield path.name, tmx.encode()
    # Every encoding on the smallest map.
    smallest = min((REPO / "data/maps").glob("*.tmx"), key=lambda path: path.stat().st_size)
    for encoding in ("xml", "base64", "zlib", "gzip"):
        yield f"{smallest.stem}-{encoding}.tmx", reencoded(smallest.read_text(), encoding).encode()


def tsx_seeds():
    for path in sorted((REPO / "data/maps/tilesets").glob("*.tsx")):
        yield path.name, path.read_bytes()


def item_csv_seeds():
    yield "items.csv", b"\x00" + (REPO / "data/items.csv").read_bytes()
    yield "items.dat", b"\x01" + (DATA / "items.dat").read_bytes()


def png_seeds():
    for path in sorted(list((REPO / "data").rglob("*.png")) + list((REPO / "src/assets/art").rglob("*.png"))):
        yield f"{path.parent.name}-{path.name}", path.read_bytes()


def gpl_seeds():
    for path in sorted((REPO / "src/assets/art").rglob("*.gpl")):
        yield path.name, path.read_bytes()


def recording_seeds():
    for path in sorted((REPO / "tests/app/scripts").glob("*.keys")):
        yield path.name, path.read_bytes()
    every_line = (b"# Velmora 0.40a session\nversion 0.40a\ndata maps.001 3300 1cd50d9d\ndata items.dat 82500 0\n"
                  b"repeat off\nstart maps.002 12,7\n0us calendar 1798666801\n70 check 13h ac141d10 7bf3f2fd\n"
                  b"3880929us bytes 1c 9c\n5000ms down Space\n400 up 0x39\n140 check text 0 ffffffff\n"
                  b"9000000us ending\n9000000us close\n9000001us end\n")
    yield "every-line-kind.keys", every_line
    yield "cut-by-a-full-disk.keys", every_line[:every_line.index(b"140 check") + 20]
    yield "plain-script-without-a-last-newline.keys", b"\xef\xbb\xbf10 down Space\r\n20\tup Space"


SEEDS = {"game": game_seeds, "text": text_seeds, "map_file": map_file_seeds, "items": items_seeds,
         "intro": intro_seeds, "tmx": tmx_seeds, "tsx": tsx_seeds, "item_csv": item_csv_seeds,
         "png": png_seeds, "gpl": gpl_seeds, "recording": recording_seeds}

for target, seeds in SEEDS.items():
    folder = OUT / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds():
        (folder / name).write_bytes(data)
