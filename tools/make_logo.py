#!/usr/bin/env python3
"""Draws the program's pictures: resources/logo.bmp and the "TG" icons resources/icons/tg-*.png
and resources/icons/tg.svg.

Everything is drawn here from simple shapes and hand-made pixel letters, with the standard
library only, so the pictures can be remade and changed without any outside tools.

The logo is a 189 x 170 uncompressed 16-colour BMP: tall grass against the sky, a few lottery
balls in the grass, and the letters "TG". It uses the program's own 16 colours, and its frame
is the light gray of the window it sits in.

Run from anywhere:  python3 tools/make_logo.py [--preview FOLDER]
(--preview also writes the logo as a PNG, enlarged, for looking at it.)
"""

import argparse
import math
import os
import random
import struct
import zlib

# The program's 16 colours; the logo's palette is this list in this order.
PALETTE = [
    ("Black", (0, 0, 0)),
    ("Navy", (0, 0, 127)),
    ("Blue", (0, 0, 255)),
    ("Green", (0, 127, 0)),
    ("Lime", (0, 255, 0)),
    ("Cyan", (0, 255, 255)),
    ("Maroon", (127, 0, 0)),
    ("Purple", (127, 0, 127)),
    ("Violet", (127, 0, 255)),
    ("Gray", (127, 127, 127)),
    ("LightGray", (192, 192, 192)),
    ("Red", (255, 0, 0)),
    ("Magenta", (255, 0, 255)),
    ("Orange", (255, 127, 0)),
    ("Yellow", (255, 255, 0)),
    ("White", (255, 255, 255)),
]
C = {name: index for index, (name, _) in enumerate(PALETTE)}

LOGO_WIDTH, LOGO_HEIGHT = 189, 170
ICON_SIZES = (16, 32, 48, 64, 128, 256)

# The mark: "TG" on a grid of 15 x 9 cells, always drawn with a whole number of pixels per cell
# so that its edges stay sharp; at 16 pixels that is one pixel per cell.
MARK = [
    "####### .######",
    "####### #######",
    "  ###   ##     ",
    "  ###   ##     ",
    "  ###   ##  ###",
    "  ###   ##  ###",
    "  ###   ##   ##",
    "  ###   #######",
    "  ###    ##### ",
]
MARK_WIDTH, MARK_HEIGHT = len(MARK[0]), len(MARK)

# Small pixel letters, 5 x 7, for the name under the mark.
LETTERS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "G": [" ####", "#    ", "#    ", "# ###", "#   #", "#   #", " ####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    " ": ["     "] * 7,
}

# Digits, 3 x 5, for the numbers on the balls.
DIGITS = {
    "0": ["###", "# #", "# #", "# #", "###"],
    "1": [" # ", "## ", " # ", " # ", "###"],
    "2": ["###", "  #", "###", "#  ", "###"],
    "3": ["###", "  #", " ##", "  #", "###"],
    "4": ["# #", "# #", "###", "  #", "  #"],
    "5": ["###", "#  ", "###", "  #", "###"],
    "6": ["###", "#  ", "###", "# #", "###"],
    "7": ["###", "  #", "  #", " # ", " # "],
    "8": ["###", "# #", "###", "# #", "###"],
    "9": ["###", "# #", "###", "  #", "###"],
}

# Ordered dither thresholds (0..15) for blending two colours without more colours.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class Canvas:
    """A picture of palette indices (or, for the icons, RGBA tuples)."""

    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def disc(self, cx, cy, radius, colour):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def bitmap(self, rows, x0, y0, scale, colour):
        for row_index, row in enumerate(rows):
            for column, cell in enumerate(row):
                if cell == "#":
                    self.rect(x0 + column * scale, y0 + row_index * scale,
                              x0 + (column + 1) * scale, y0 + (row_index + 1) * scale, colour)

    def text(self, text, x0, y0, scale, colour, font=LETTERS, spacing=1):
        x = x0
        for char in text:
            glyph = font[char]
            self.bitmap(glyph, x, y0, scale, colour)
            x += (len(glyph[0]) + spacing) * scale

    def rows(self):
        return self.pixels


def text_width(text, scale, font=LETTERS, spacing=1):
    return sum((len(font[char][0]) + spacing) * scale for char in text) - spacing * scale


def outline_of(cells):
    """Cells next to a set cell (the eight neighbours) that are not set themselves."""
    around = set()
    for x, y in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                around.add((x + dx, y + dy))
    return around - cells


def mark_pixels(x0, y0, scale):
    """The pixels of the mark drawn at (x0, y0) with `scale` pixels per cell."""
    pixels = set()
    for row_index, row in enumerate(MARK):
        for column, cell in enumerate(row):
            if cell == "#":
                for dy in range(scale):
                    for dx in range(scale):
                        pixels.add((x0 + column * scale + dx, y0 + row_index * scale + dy))
    return pixels


def draw_mark(canvas, x0, y0, scale, body, light, dark, edge, outline=1, shadow=None):
    """The mark with a bevel: a light top-left rim, a dark bottom-right rim, and an outline."""
    pixels = mark_pixels(x0, y0, scale)
    if shadow is not None:
        offset = max(1, scale // 2)
        for x, y in pixels:
            canvas.put(x + offset, y + offset, shadow)
    ring = pixels
    for _ in range(outline):
        ring = ring | outline_of(ring)
    for x, y in ring - pixels:
        canvas.put(x, y, edge)
    # One-pixel strokes have no room for a rim; they stay plain.
    bevel = scale // 5 if scale >= 5 else 1 if scale >= 2 else 0
    for x, y in pixels:
        lit = any((x - d, y) not in pixels or (x, y - d) not in pixels
                  for d in range(1, bevel + 1))
        shaded = any((x + d, y) not in pixels or (x, y + d) not in pixels
                     for d in range(1, bevel + 1))
        canvas.put(x, y, light if lit and not shaded else dark if shaded and not lit else body)


def blade(canvas, x0, base, height, width, bend, body, edge=None, head=None):
    """One blade of grass: wide at the base, curving over by `bend` pixels to a pointed tip."""
    top = base - height
    for y in range(base, top - 1, -1):
        t = (base - y) / height
        centre = x0 + bend * t * t
        half = max(0.5, width / 2 * (1 - t) ** 0.7)
        left, right = round(centre - half), round(centre + half)
        for x in range(left, max(left + 1, right)):
            canvas.put(x, y, body)
        if edge is not None and right - left >= 3:
            canvas.put(left, y, edge)
    if head is not None:
        # A seed head: a short string of grains just below the tip.
        for step in range(6):
            t = 1 - step / height * 2.2
            centre = x0 + bend * t * t
            canvas.put(round(centre) + (1 if step % 2 else -1), round(base - t * height), head)


def ball(canvas, cx, cy, radius, number, body, rim):
    """A lottery ball with its number on a white disc, lit from the top left."""
    canvas.disc(cx, cy, radius + 1, C["Black"])
    canvas.disc(cx, cy, radius, rim)
    canvas.disc(cx - 1, cy - 1, radius - 1.5, body)
    canvas.disc(cx - radius * 0.45, cy - radius * 0.5, max(1.2, radius * 0.18), C["White"])
    face = radius * 0.68
    canvas.disc(cx, cy, face, C["White"])
    digits = str(number)
    scale = 2 if radius >= 12 else 1
    width = text_width(digits, scale, DIGITS)
    canvas.text(digits, round(cx - width / 2), round(cy - 5 * scale / 2), scale, C["Black"],
                DIGITS, spacing=1)


def sky(canvas, x0, y0, x1, y1):
    """Deep blue at the top fading to cyan at the horizon, by ordered dithering."""
    for y in range(y0, y1):
        t = (y - y0) / (y1 - y0 - 1)
        # Solid blue for the upper half, so that the name reads well, then a dithered blend.
        level = min(16, max(0, round((t - 0.74) / 0.22 * 16)))
        for x in range(x0, x1):
            canvas.put(x, y, C["Cyan"] if BAYER[y % 4][x % 4] < level else C["Blue"])


def cloud(canvas, cx, cy, scale):
    puffs = [(-9, 1, 5), (-3, -3, 7), (5, -1, 6), (11, 2, 4), (1, 3, 5)]
    for dx, dy, r in puffs:
        canvas.disc(cx + dx * scale, cy + dy * scale + 1, r * scale, C["LightGray"])
    for dx, dy, r in puffs:
        canvas.disc(cx + dx * scale, cy + dy * scale, r * scale, C["White"])


def draw_logo():
    canvas = Canvas(LOGO_WIDTH, LOGO_HEIGHT, C["LightGray"])
    # A raised frame in the window's own light gray, then a sunken edge round the picture.
    left, top, right, bottom = 4, 4, LOGO_WIDTH - 4, LOGO_HEIGHT - 4
    canvas.rect(0, 0, LOGO_WIDTH, 1, C["White"])
    canvas.rect(0, 0, 1, LOGO_HEIGHT, C["White"])
    canvas.rect(0, LOGO_HEIGHT - 1, LOGO_WIDTH, LOGO_HEIGHT, C["Gray"])
    canvas.rect(LOGO_WIDTH - 1, 0, LOGO_WIDTH, LOGO_HEIGHT, C["Gray"])
    canvas.rect(left - 1, top - 1, right + 1, top, C["Gray"])
    canvas.rect(left - 1, top - 1, left, bottom + 1, C["Gray"])
    canvas.rect(left - 1, bottom, right + 1, bottom + 1, C["White"])
    canvas.rect(right, top - 1, right + 1, bottom + 1, C["White"])

    picture = Canvas(right - left, bottom - top, C["Blue"])
    width, height = picture.width, picture.height
    sky(picture, 0, 0, width, 112)
    # The sun, top right, with a ring of short rays.
    sun_x, sun_y = width - 26, 24
    for step in range(12):
        angle = step * math.pi / 6 + math.pi / 12
        for r in range(15, 19):
            picture.put(round(sun_x + r * math.cos(angle)), round(sun_y + r * math.sin(angle)),
                        C["Yellow"])
    picture.disc(sun_x, sun_y, 12, C["Orange"])
    picture.disc(sun_x - 0.5, sun_y - 0.5, 10.5, C["Yellow"])
    cloud(picture, 146, 62, 0.8)

    # The far prairie: a low rolling line of dark green.
    for x in range(width):
        crest = 100 + round(4 * math.sin(x / 23.0) + 2 * math.sin(x / 7.3 + 1))
        picture.rect(x, crest, x + 1, height, C["Green"])

    rng = random.Random(1993)
    # Back row of tall grass, dark, some with seed heads.
    for x in range(-4, width + 4, 4):
        x_base = x + rng.randint(-1, 2)
        tall = rng.randint(50, 82)
        shape = (rng.randint(5, 8), rng.randint(-12, 12))
        head = C["Orange"] if rng.random() < 0.22 else None
        blade(picture, x_base, height, tall, *shape, body=C["Green"], head=head)

    # A middle row, lit along one edge, gives the meadow some depth.
    for x in range(1, width + 4, 7):
        blade(picture, x + rng.randint(-2, 2), height, rng.randint(30, 52), rng.randint(5, 7),
              rng.randint(-10, 10), body=C["Green"], edge=C["Lime"])

    # The balls, sitting in the grass.
    for cx, cy, radius, number, body, rim in (
            (30, 118, 14, 7, C["Red"], C["Maroon"]),
            (68, 131, 13, 19, C["Yellow"], C["Orange"]),
            (108, 116, 15, 26, C["Blue"], C["Navy"]),
            (148, 130, 13, 34, C["Magenta"], C["Purple"])):
        ball(picture, cx, cy, radius, number, body, rim)

    # Front row: shorter, bright blades that cross in front of the balls.
    for x in range(-2, width + 4, 5):
        x_base = x + rng.randint(-1, 2)
        tall = rng.randint(14, 30)
        blade(picture, x_base, height, tall, rng.randint(4, 6), rng.randint(-9, 9),
              body=C["Lime"], edge=C["Green"])

    # The mark, bevelled, with a navy shadow; the name and what the program does under it.
    mark_scale = 5
    mark_x, mark_y = 9, 8
    draw_mark(picture, mark_x, mark_y, mark_scale, C["Yellow"], C["White"], C["Orange"],
              C["Black"], outline=1, shadow=C["Navy"])
    name_y = mark_y + MARK_HEIGHT * mark_scale + 5
    name = "TALLGRASS"
    for dx, dy, colour in ((1, 1, C["Navy"]), (0, 0, C["White"])):
        picture.text(name, mark_x + dx, name_y + dy, 2, colour)
    caption = "LOTTERY ANALYZER"
    for dx, dy, colour in ((1, 1, C["Navy"]), (0, 0, C["Yellow"])):
        picture.text(caption, mark_x + dx, name_y + 18 + dy, 1, colour)

    for y in range(height):
        canvas.pixels[top + y][left:right] = picture.pixels[y]
    return canvas


def write_bmp(path, canvas):
    """An uncompressed 4-bit BMP, rows bottom-up, each padded to a multiple of 4 bytes."""
    row_bytes = (canvas.width + 1) // 2
    stride = (row_bytes + 3) // 4 * 4
    data = bytearray()
    for row in reversed(canvas.rows()):
        packed = bytearray(stride)
        for x, index in enumerate(row):
            packed[x // 2] |= index << (0 if x % 2 else 4)
        data += packed
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 4, 0, len(data),
                       3780, 3780, len(PALETTE), len(PALETTE))
    with open(path, "wb") as out:
        out.write(header + info + palette + bytes(data))


def write_png(path, width, height, rgba_rows):
    """An 8-bit RGBA PNG: no filtering, one zlib stream."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def rgba(name, alpha=255):
    return PALETTE[C[name]][1] + (alpha,)


def icon_layout(size):
    """Where the icon of `size` pixels puts things: the mark's cell size, the tile's inset and
    corner radius, and the horizon."""
    # The small sizes need every pixel for the letters; the large ones leave a margin.
    scale = size // 16 if size <= 32 else round(size * 0.72 / MARK_WIDTH)
    inset = 0 if size <= 16 else max(1, size // 64)
    radius = max(2, size // 6)
    # At 16 pixels the letters fill rows 3..11; the grass stays below them there.
    horizon = 12 if size <= 16 else size * 5 // 8
    return scale, inset, radius, horizon


def icon_blades(size):
    """The icon's blades of grass as (x, height, width, bend), the same for every drawing of
    one size."""
    rng = random.Random(size)
    step = max(2, size // 10)
    blades = []
    for x in range(-step, size + step, step):
        tall = rng.randint(2, 3) if size <= 16 else rng.randint(size // 4, size * 2 // 5)
        x_base = x + rng.randint(0, max(0, step // 3))
        blades.append((x_base, tall, max(2, step * 0.9), rng.randint(-size // 10, size // 10)))
    return blades


def draw_icon(size):
    """The "TG" mark on a rounded tile of sky and grass, drawn at whole pixels per cell."""
    scale, inset, radius, horizon = icon_layout(size)
    canvas = Canvas(size, size, (0, 0, 0, 0))
    lo, hi = inset, size - inset

    def inside(x, y):
        # Rounded corners: outside the circle in a corner square is outside the tile.
        cx = min(max(x + 0.5, lo + radius), hi - radius)
        cy = min(max(y + 0.5, lo + radius), hi - radius)
        return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius

    # Sky in two plain bands (dithering turns to noise at icon sizes), then the ground. At 16
    # pixels a navy sky keeps the yellow letters readable without an outline.
    tile = Canvas(size, size, rgba("Navy" if size <= 16 else "Blue"))
    if size > 16:
        tile.rect(0, size * 3 // 8, size, horizon, rgba("Cyan"))
    tile.rect(0, horizon, size, size, rgba("Green"))
    for x_base, tall, width, bend in icon_blades(size):
        blade(tile, x_base, size, tall, width, bend, rgba("Lime"),
              edge=rgba("Green") if size > 16 else None)

    # Tile edge: a dark rim so the icon holds up on light and dark backgrounds alike.
    for y in range(size):
        for x in range(size):
            if inside(x, y):
                rim = not all(inside(x + dx, y + dy) for dx, dy in
                              ((-1, 0), (1, 0), (0, -1), (0, 1)))
                canvas.put(x, y, rgba("Black") if rim and size > 16 else tile.pixels[y][x])

    mark_x = (size - MARK_WIDTH * scale) // 2
    mark_y = (size - MARK_HEIGHT * scale) // 2
    outline = 0 if size <= 16 else max(1, scale // 3)
    draw_mark(canvas, mark_x, mark_y, scale, rgba("Yellow"), rgba("White"), rgba("Orange"),
              rgba("Black"), outline=outline, shadow=rgba("Navy") if size >= 48 else None)
    return canvas


def hex_colour(name):
    return "#%02x%02x%02x" % PALETTE[C[name]][1]


def icon_svg():
    """The icon as a drawing that scales: the 256-pixel icon's tile, grass and mark as shapes."""
    size = 256
    scale, inset, radius, horizon = icon_layout(size)
    mark_x = (size - MARK_WIDTH * scale) // 2
    mark_y = (size - MARK_HEIGHT * scale) // 2
    outline, bevel, shadow = max(1, scale // 3), scale // 5, scale // 2
    cells = {(column, row) for row, line in enumerate(MARK)
             for column, cell in enumerate(line) if cell == "#"}

    def number(value):
        return ("%.1f" % value).rstrip("0").rstrip(".")

    def cell_path(dx=0, dy=0):
        return "".join("M%d %dh%dv%dh-%dz" % (mark_x + c * scale + dx, mark_y + r * scale + dy,
                                              scale, scale, scale) for c, r in sorted(cells))

    def blade_shape(x0, height, width, bend):
        """The outline of one blade as blade() fills it: its left edge up, its right edge down."""
        left, right = [], []
        steps = 12
        for step in range(steps + 1):
            t = step / steps
            centre = x0 + bend * t * t
            half = max(0.5, width / 2 * (1 - t) ** 0.7)
            y = number(size - t * height)
            left.append("%s %s" % (number(centre - half), y))
            right.append("%s %s" % (number(centre + half), y))
        return left, right

    def bevel_strips(strip):
        """Rectangles along the cell edges that face an empty cell, one side of `strip` each."""
        parts = []
        for c, r in sorted(cells):
            x, y = mark_x + c * scale, mark_y + r * scale
            for (dc, dr), (sx, sy, sw, sh) in strip.items():
                if (c + dc, r + dr) not in cells:
                    parts.append("M%d %dh%dv%dh-%dz" % (x + sx, y + sy, sw, sh, sw))
        return "".join(parts)

    tile = 'x="%d" y="%d" width="%d" height="%d" rx="%d"' % (
        inset, inset, size - 2 * inset, size - 2 * inset, radius)
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (size, size, size, size),
        '  <title>Tallgrass Lottery Analyzer</title>',
        '  <defs><clipPath id="tile"><rect %s/></clipPath></defs>' % tile,
        '  <g clip-path="url(#tile)">',
        '    <rect width="%d" height="%d" fill="%s"/>' % (size, size, hex_colour("Blue")),
        '    <rect y="%d" width="%d" height="%d" fill="%s"/>'
        % (size * 3 // 8, size, horizon - size * 3 // 8, hex_colour("Cyan")),
        '    <rect y="%d" width="%d" height="%d" fill="%s"/>'
        % (horizon, size, size - horizon, hex_colour("Green")),
    ]
    for x0, height, width, bend in icon_blades(size):
        left, right = blade_shape(x0, height, width, bend)
        lines.append('    <path d="M%sZ" fill="%s"/>'
                     % ("L".join(left + right[::-1]), hex_colour("Lime")))
        lines.append('    <path d="M%s" fill="none" stroke="%s" stroke-width="1.5"/>'
                     % ("L".join(left), hex_colour("Green")))
    lines += [
        '  </g>',
        '  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
        'stroke-width="2"/>' % (inset + 1, inset + 1, size - 2 * inset - 2, size - 2 * inset - 2,
                                radius - 1, hex_colour("Black")),
        # The mark: its shadow, an outline as wide as the pixel icon's, the letters, and a rim
        # lit from the top left.
        '  <path d="%s" fill="%s"/>' % (cell_path(shadow, shadow), hex_colour("Navy")),
        '  <path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>'
        % (cell_path(), hex_colour("Black"), hex_colour("Black"), 2 * outline),
        '  <path d="%s" fill="%s"/>' % (cell_path(), hex_colour("Yellow")),
        '  <path d="%s" fill="%s"/>' % (bevel_strips({
            (0, -1): (0, 0, scale, bevel), (-1, 0): (0, 0, bevel, scale)}), hex_colour("White")),
        '  <path d="%s" fill="%s"/>' % (bevel_strips({
            (0, 1): (0, scale - bevel, scale, bevel), (1, 0): (scale - bevel, 0, bevel, scale)}),
            hex_colour("Orange")),
        '</svg>',
    ]
    return "\n".join(lines) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="folder for an enlarged PNG copy of the logo")
    args = parser.parse_args()

    logo = draw_logo()
    write_bmp(os.path.join(root, "resources", "logo.bmp"), logo)
    icons = os.path.join(root, "resources", "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SIZES:
        icon = draw_icon(size)
        write_png(os.path.join(icons, "tg-%d.png" % size), size, size, icon.rows())
    with open(os.path.join(icons, "tg.svg"), "w", encoding="utf-8", newline="\n") as out:
        out.write(icon_svg())

    if args.preview:
        zoom = 3
        rows = []
        for row in logo.rows():
            wide = [PALETTE[index][1] + (255,) for index in row for _ in range(zoom)]
            rows += [wide] * zoom
        os.makedirs(args.preview, exist_ok=True)
        write_png(os.path.join(args.preview, "logo.png"), LOGO_WIDTH * zoom,
                  LOGO_HEIGHT * zoom, rows)


if __name__ == "__main__":
    main()
