#!/usr/bin/env python3
"""Draws the calculator's icons.

- The 32 x 32 image in 16 colours from the pixel rows below: written as an
  XPM (compiled into the program and read without an image format plugin)
  and as a 4-bit palette PNG (the desktop's 32 x 32 icon).
- The same picture laid out for every other size: a scalable SVG of rounded
  rectangles, and PNGs at 16, 22, 24, 48, 64, 128 and 256 pixels. Each size
  gets its own whole-pixel layout (keys of equal size, digits whose strokes
  fall on pixels), so that none is a blurred copy of another.
- The sizes that the window shows besides the 32 x 32 one (16 to 128), as
  compressed RGBA pixels in a C++ header: unpacked with zlib, which QtCore
  carries, again without an image format plugin.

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


# The picture at any size: rounded rectangles in painting order, each
# (colour key, left, top, right, bottom, corner radius) in whole pixels.
# Digit strokes: (stroke, width, height) of one digit; the middle stroke lies
# on whole pixels when height - stroke is even.
DIGITS = {16: (1, 3, 5), 22: (1, 3, 5), 24: (1, 4, 7), 48: (2, 6, 10), 64: (3, 9, 15),
          128: (5, 18, 31), 256: (10, 36, 62)}
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
WINDOW_SIZES = (16, 22, 24, 48, 64, 128)


def seven_segments(digit, left, top, stroke, width, height):
    """The strokes of "3" or "5" as rectangles, in the manner of a display."""
    middle = top + (height - stroke) // 2
    half = (height + stroke) // 2
    strokes = {
        "top": (left, top, left + width, top + stroke),
        "middle": (left, middle, left + width, middle + stroke),
        "bottom": (left, top + height - stroke, left + width, top + height),
        "upper left": (left, top, left + stroke, top + half),
        "upper right": (left + width - stroke, top, left + width, top + half),
        "lower right": (left + width - stroke, middle, left + width, top + height),
    }
    lit = {"3": ("top", "middle", "bottom", "upper right", "lower right"),
           "5": ("top", "middle", "bottom", "upper left", "lower right")}[digit]
    return [strokes[name] for name in lit]


def layout(n):
    """The shapes of the icon at n x n pixels."""
    unit = n / 32
    stroke, digit_width, digit_height = DIGITS[n]
    outline = max(1, round(unit))
    radius = 1 if n < 48 else round(3 * unit)
    margin_x = 1 if n == 16 else round(3 * unit)
    margin_y = max(0, round(unit) - 1) if n < 48 else round(unit)
    body = (margin_x, margin_y, n - margin_x, n - margin_y)
    shapes = [("k", *body, radius),
              ("b", body[0] + outline, body[1] + outline, body[2] - outline, body[3] - outline,
               max(0, radius - outline))]

    # The display, framed where there is room for a frame.
    pad = max(1, round(1.5 * unit)) if n > 16 else 0
    left, right = body[0] + outline + pad, body[2] - outline - pad
    top = body[1] + outline + max(1, round(1.5 * unit))
    frame = outline if n > 16 else 0
    room = max(1, round(unit))
    bottom = top + 2 * (frame + room) + digit_height
    if frame:
        shapes.append(("k", left, top, right, bottom, max(0, radius // 2)))
    shapes.append(("g", left + frame, top + frame, right - frame, bottom - frame,
                   max(0, radius // 2 - frame)))

    # "3.5", right-aligned as a calculator shows numbers.
    gap = stroke
    text_width = 2 * digit_width + 3 * gap + stroke
    x = right - frame - max(room, round(1.5 * unit)) - text_width
    y = top + frame + room
    for rect in seven_segments("3", x, y, stroke, digit_width, digit_height):
        shapes.append(("d", *rect, 0))
    dot = x + digit_width + gap
    shapes.append(("d", dot, y + digit_height - stroke, dot + stroke, y + digit_height, 0))
    for rect in seven_segments("5", dot + stroke + gap, y, stroke, digit_width, digit_height):
        shapes.append(("d", *rect, 0))

    # The keys: equal faces with a shadow below, "=" at the top right.
    columns, rows = (3, 2) if n == 16 else (4, 3)
    key_gap = 2 if n == 16 else max(1, round(unit))
    row_gap = 1 if n == 16 else key_gap
    keys_top = bottom + max(1, round(1.5 * unit))
    keys_bottom = body[3] - outline - (0 if n == 16 else max(1, round(1.5 * unit)))
    inner_left = left + (1 if n == 16 else 0)
    inner_right = right - (1 if n == 16 else 0)
    key_width = (inner_right - inner_left - (columns - 1) * key_gap) // columns
    key_height = (keys_bottom - keys_top - (rows - 1) * row_gap) // rows
    spare_x = inner_right - inner_left - columns * key_width - (columns - 1) * key_gap
    spare_y = keys_bottom - keys_top - rows * key_height - (rows - 1) * row_gap
    shadow = max(1, round(key_height / 5))
    key_radius = 0 if n < 64 else round(unit / 2)
    for row in range(rows):
        for column in range(columns):
            kx = inner_left + spare_x // 2 + column * (key_width + key_gap)
            ky = keys_top + spare_y // 2 + row * (key_height + row_gap)
            face, dark = ("o", "r") if (row, column) == (0, columns - 1) else ("w", "s")
            shapes.append((dark, kx, ky, kx + key_width, ky + key_height, key_radius))
            shapes.append((face, kx, ky, kx + key_width, ky + key_height - shadow, key_radius))
    return shapes


def covered(x, y, shape):
    """Whether the point (x, y) lies inside the rounded rectangle."""
    _, left, top, right, bottom, radius = shape
    if not (left <= x < right and top <= y < bottom):
        return False
    if radius <= 1:
        return True
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def raster(n):
    """The icon at n x n as rows of RGBA tuples. Corners of radius 1 lose
    their pixel; larger corners are smoothed by 4 x 4 samples a pixel."""
    image = [[(0, 0, 0, 0)] * n for _ in range(n)]
    samples = [(i + 0.5) / 4 for i in range(4)]
    for shape in layout(n):
        key, left, top, right, bottom, radius = shape
        colour = PALETTE[key]
        for y in range(top, bottom):
            for x in range(left, right):
                if radius == 1 and x in (left, right - 1) and y in (top, bottom - 1):
                    continue
                in_corner = radius > 1 and (x < left + radius or x >= right - radius) and (
                    y < top + radius or y >= bottom - radius)
                if in_corner:
                    hits = sum(covered(x + sx, y + sy, shape) for sx in samples for sy in samples)
                    alpha = hits / 16
                else:
                    alpha = 1.0
                if alpha == 0:
                    continue
                r, g, b, a = image[y][x]
                a /= 255
                out = alpha + a * (1 - alpha)
                mixed = tuple(round((c * alpha + old * a * (1 - alpha)) / out)
                              for c, old in zip(colour, (r, g, b)))
                image[y][x] = (*mixed, round(out * 255))
    return image


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def rgba_png(path, image):
    n = len(image)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in image)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def svg(path):
    n = 256
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (n, n, n, n)]
    for key, left, top, right, bottom, radius in layout(n):
        corner = ' rx="%d"' % radius if radius else ""
        lines.append('  <rect x="%d" y="%d" width="%d" height="%d"%s fill="#%02x%02x%02x"/>'
                     % ((left, top, right - left, bottom - top, corner) + PALETTE[key]))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n</svg>\n")


def window_icons(path):
    """The window's other sizes as qCompress() data: the byte count in four
    big-endian bytes, then the zlib stream of the RGBA rows."""
    lines = ["// Generated by tools/draw_icon.py: the window icon's sizes besides 32 x 32,",
             "// as compressed RGBA rows (qUncompress).",
             "#pragma once", "", "struct WindowIconPixels {", "  int size;",
             "  const unsigned char* data;", "  int length;", "};", "",
             "// clang-format off"]
    entries = []
    for n in WINDOW_SIZES:
        raw = b"".join(bytes(v for pixel in row for v in pixel) for row in raster(n))
        packed = struct.pack(">I", len(raw)) + zlib.compress(raw, 9)
        lines.append("inline constexpr unsigned char window_icon_%d[] = {" % n)
        for i in range(0, len(packed), 16):
            lines.append("    " + ", ".join("0x%02x" % b for b in packed[i:i + 16]) + ",")
        lines.append("};")
        entries.append("    {%d, window_icon_%d, sizeof window_icon_%d}," % (n, n, n))
    lines += ["", "inline constexpr WindowIconPixels window_icon_sizes[] = {"] + entries + ["};",
              "// clang-format on"]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    check()
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    xpm(folder + "/zarn-calculator-icon.xpm")
    png(folder + "/zarn-calculator-32.png")
    for size in SIZES:
        if size != 32:
            rgba_png("%s/zarn-calculator-%d.png" % (folder, size), raster(size))
    svg(folder + "/zarn-calculator.svg")
    window_icons(folder + "/zarn-calculator-window-icons.h")
