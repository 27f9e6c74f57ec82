#!/usr/bin/env python3
"""Writes the hand-made seeds of the game and text targets into corpus/.

A game input is a 16-bit length, a key stream of (wait in refreshes, raw
scancode) pairs, then patches: file (0 map, 1 items), 24-bit offset, length,
bytes. See game_target.cpp."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
ESC, TAB, ENTER, SHIFT, SPACE = 0x01, 0x0F, 0x1C, 0x2A, 0x39
UP, LEFT, RIGHT, DOWN = 0x48, 0x4B, 0x4D, 0x50  # after 0xE0
EXIT_LAYER, EXIT_X, EXIT_Y, RECORDS, PALETTE = 305536, 353736, 353756, 354032, 414812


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

    def bytes(self):
        stream = b"".join(bytes(pair) for pair in self.pairs)
        return struct.pack("<H", len(stream)) + stream


def patch(file, offset, data):
    return bytes([file]) + struct.pack("<I", offset)[:3] + bytes([len(data)]) + data


def game_seeds():
    walk = (Keys().press(RIGHT, 40, True, 60).press(DOWN, 5, True, 60).press(SPACE, 5, hold=20)
            .press(LEFT, 5, True, 60).press(UP, 5, True, 60).press(ESC, 20))
    yield "walk-around-the-start", walk.bytes()
    menu = (Keys().press(TAB, 40).press(SPACE, 30, hold=5).press(DOWN, 10, True).press(SPACE, 10)
            .press(ESC, 20).press(DOWN, 10, True).press(DOWN, 10, True).press(SPACE, 10).press(SPACE, 30)
            .press(ESC, 30).press(ESC, 30).press(ESC, 30))
    yield "party-menu-items-status-equipment", menu.bytes()
    step_right = Keys().press(RIGHT, 40, True, 40).press(ESC, 60)
    outside = struct.pack("<h", 300), struct.pack("<h", -5)
    yield "exit-outside-the-grid", step_right.bytes() + patch(0, EXIT_LAYER + cell(24, 15), b"\x01") + \
        patch(0, EXIT_X + 2, outside[0]) + patch(0, EXIT_Y + 2, outside[1])
    edge = struct.pack("<h", 0), struct.pack("<h", 199)
    yield "exit-to-the-grid-corner", step_right.bytes() + patch(0, EXIT_LAYER + cell(24, 15), b"\x01") + \
        patch(0, EXIT_X + 2, edge[0]) + patch(0, EXIT_Y + 2, edge[1]) + patch(0, PALETTE, b"\xff")
    # Townsperson 1 next to the hero, in mid-step, with a message that fills its field.
    record = RECORDS + 2026
    talk = Keys().press(RIGHT, 40, True, 2).press(SPACE, 5, hold=10).press(ESC, 200)
    person = struct.pack("<hhhhBBBBBB", 3, 0, 24, 15, 1, 0, 7, 9, 200, 3)
    yield "townsperson-in-mid-step-out-of-range", talk.bytes() + \
        patch(0, EXIT_LAYER - 48000 + cell(24, 15), b"\x01") + patch(0, record + 2004, person) + \
        b"".join(patch(0, record + 250 * i, b"x" * 250) for i in range(8))


def text_seeds():
    yield "instructions", b"\x00\x00" + (
        b"How to play: Press left shift to speed up text. Space to interact with things. Tab for main menu. "
        b"Esc to exit game. Esc in menus to get out of them.")
    yield "one-long-word", b"\x10\xf0" + b"W" * 300
    yield "backquotes-and-codes-without-glyphs", b"\x80\x7f" + bytes(range(1, 256)) + b"````a`b"


for target, seeds in (("game", game_seeds()), ("text", text_seeds())):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds:
        (folder / name).write_bytes(data)
