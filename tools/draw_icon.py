#!/usr/bin/env python3
"""Draws the calculator's icon from the pixel rows below: a 32 x 32 image in
16 colours, written as an XPM (the window's icon, compiled into the program
and read without an image format plugin), as a 4-bit palette PNG (the
desktop's 32 x 32 icon) and as an SVG of the same pixels (its scalable icon).

    python3 tools/draw_icon.py ui/resources
"""
import struct
import sys
import zlib

# One character per pixel; "." is transparent.
PALETTE = {
    ".": None,
    "k": (0x1E, 0x22, 0x2B),  # outline
    "b": (0x3A, 0x44, 0x55),  # body
    "h": (0x58, 0x66, 0x7E),  # body highlight
    "g": (0xB8, 0xE0, 0x9A),  # display
    "d": (0x2F, 0x4A, 0x25),  # display digits
    "w": (0xE8, 0xEA, 0xEE),  # key face
    "s": (0xA8, 0xAE, 0xB8),  # key shadow
    "o": (0xF2, 0x8C, 0x28),  # "=" key face
    "r": (0xB0, 0x5A, 0x10),  # "=" key shadow
    "y": (0xC0, 0xC0, 0xC0),  # silver rim
}

ROWS = [
    "................................",
    "....kkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kyyyyyyyyyyyyyyyyyyyyyyyyyk..",
    "...kyhhhhhhhhhhhhhhhhhhhhhhhbk..",
    "...kyhkkkkkkkkkkkkkkkkkkkkkkbk..",
    "...kyhkggggggggggggggggggggkbk..",
    "...kyhkgggggggdddgggggdddggkbk..",
    "...kyhkgggggggggdgggggdggggkbk..",
    "...kyhkgggggggdddgggggdddggkbk..",
    "...kyhkgggggggggdgggggggdggkbk..",
    "...kyhkgggggggdddggdggdddggkbk..",
    "...kyhkggggggggggggggggggggkbk..",
    "...kyhkkkkkkkkkkkkkkkkkkkkkkbk..",
    "...kyhbbbbbbbbbbbbbbbbbbbbbbbk..",
    "...kyhbbwwwwbwwwwbwwwwboooobbk..",
    "...kyhbbwwwsbwwwsbwwwsbooorbbk..",
    "...kyhbbwwwsbwwwsbwwwsbooorbbk..",
    "...kyhbbssssbssssbssssbrrrrbbk..",
    "...kyhbbbbbbbbbbbbbbbbbbbbbbbk..",
    "...kyhbbwwwwbwwwwbwwwwbwwwwbbk..",
    "...kyhbbwwwsbwwwsbwwwsbwwwsbbk..",
    "...kyhbbwwwsbwwwsbwwwsbwwwsbbk..",
    "...kyhbbssssbssssbssssbssssbbk..",
    "...kyhbbbbbbbbbbbbbbbbbbbbbbbk..",
    "...kyhbbwwwwbwwwwbwwwwbwwwwbbk..",
    "...kyhbbwwwsbwwwsbwwwsbwwwsbbk..",
    "...kyhbbwwwsbwwwsbwwwsbwwwsbbk..",
    "...kyhbbssssbssssbssssbssssbbk..",
    "...kyhbbbbbbbbbbbbbbbbbbbbbbbk..",
    "...kyhbbbbbbbbbbbbbbbbbbbbbbbk..",
    "....kkkkkkkkkkkkkkkkkkkkkkkkk...",
    "................................",
]


def check():
    assert len(ROWS) == 32 and all(len(row) == 32 for row in ROWS), "32 x 32 pixels"
    assert len(PALETTE) <= 16, "16 colours"
    assert all(c in PALETTE for row in ROWS for c in row), "every pixel has a colour"


def png(path):
    keys = list(PALETTE)
    colours = [PALETTE[k] or (0, 0, 0) for k in keys] + [(0, 0, 0)] * (16 - len(keys))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b""
    for row in ROWS:
        indices = [keys.index(c) for c in row]
        raw += b"\0" + bytes((indices[i] << 4) | indices[i + 1] for i in range(0, 32, 2))
    alpha = bytes(0 if PALETTE[k] is None else 255 for k in keys)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 32, 4, 3, 0, 0, 0)))
        out.write(chunk(b"PLTE", b"".join(bytes(c) for c in colours)))
        out.write(chunk(b"tRNS", alpha))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def xpm(path):
    lines = ['"32 32 %d 1"' % len(PALETTE)]
    for key, colour in PALETTE.items():
        lines.append('"%s c %s"' % (key, "None" if colour is None else "#%02X%02X%02X" % colour))
    lines += ['"%s"' % row for row in ROWS]
    with open(path, "w") as out:
        out.write("/* XPM */\n")
        out.write("static const char* const zarn_calculator_icon[] = {\n")
        out.write(",\n".join(lines) + "};\n")


def svg(path):
    rects = []
    for y, row in enumerate(ROWS):
        x = 0
        while x < 32:
            c = row[x]
            run = 1
            while x + run < 32 and row[x + run] == c:
                run += 1
            if PALETTE[c] is not None:
                rects.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02x%02x%02x"/>'
                             % ((x, y, run) + PALETTE[c]))
            x += run
    with open(path, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
                  'viewBox="0 0 32 32" shape-rendering="crispEdges">\n')
        out.write("\n".join(rects) + "\n</svg>\n")


if __name__ == "__main__":
    check()
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    xpm(folder + "/zarn-calculator-icon.xpm")
    png(folder + "/zarn-calculator-32.png")
    svg(folder + "/zarn-calculator.svg")
