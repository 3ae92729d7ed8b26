"""Draws the program icon: a little bar chart of four values with their mean
drawn across it, on a white tile. 32 x 32 pixels in the sixteen colours of
the classic icon palette, written as a Windows icon (4 bits per pixel with
a transparency mask), as a PNG, and as a scalable SVG of the same shapes for
the desktop's larger sizes.

    python3 icon.py mean.ico mean.png mean.svg
"""

import struct
import sys
import zlib

# The standard sixteen-colour palette, in its usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, NAVY, SILVER, GREY, RED, BLUE, CYAN, WHITE = 0, 1, 4, 7, 8, 9, 12, 14, 15
SIZE = 32
CLEAR = None


def design():
    """The icon as shapes on a 32 x 32 grid, each covering whole pixels:
    ("rounded", x0, y0, x1, y1, radius, colour) or ("box", x0, y0, x1, y1, colour),
    corners inclusive. The bitmaps and the scalable drawing are made from it."""
    shapes = [
        # Tile with rounded corners: grey rim, white face, silver lower-right bevel.
        ("rounded", 1, 1, 30, 30, 3, GREY),
        ("rounded", 2, 2, 29, 29, 2, WHITE),
        ("box", 4, 28, 27, 28, SILVER),
        ("box", 28, 4, 28, 27, SILVER),
        # Axes.
        ("box", 5, 5, 5, 25, BLACK),
        ("box", 5, 25, 26, 25, BLACK),
    ]
    # Bars for 2, 4, 5 and 9, two pixels per unit; lit from the left.
    for i, value in enumerate((2, 4, 5, 9)):
        x0 = 8 + i * 5
        top = 25 - 2 * value
        shapes += [("box", x0, top, x0 + 3, 24, BLUE),
                   ("box", x0, top, x0, 24, CYAN),
                   ("box", x0 + 3, top, x0 + 3, 24, NAVY)]
    # The mean, 5, across all four bars.
    shapes += [("box", 6, 14, 27, 15, RED), ("box", 6, 16, 27, 16, MAROON)]
    return shapes


def draw():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for kind, x0, y0, x1, y1, *rest in design():
        radius = rest[0] if kind == "rounded" else 0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                # Distance from the corner circle's centre, counted in pixels.
                dx = max(0, x0 + radius - x, x - (x1 - radius))
                dy = max(0, y0 + radius - y, y - (y1 - radius))
                if dx * dx + dy * dy <= radius * radius:
                    pixels[y][x] = rest[-1]
    return pixels


def svg():
    """The same shapes as a scalable drawing. A pixel spans one unit, so a
    rounded corner whose pixels lie within the radius of a pixel centre has
    its edge half a unit further out."""
    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    elements = []
    for kind, x0, y0, x1, y1, *rest in design():
        corner = f' rx="{rest[0] + 0.5:g}"' if kind == "rounded" else ""
        elements.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0 + 1}" height="{y1 - y0 + 1}"'
                        f'{corner} fill="{colour(rest[-1])}"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            + "\n".join(elements) + "\n</svg>\n")


def ico(pixels):
    # Bitmap rows are stored bottom-up; 4-bit pixels, then the 1-bit mask in
    # which a set bit lets the background through.
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):
        packed = bytearray()
        for x in range(0, SIZE, 2):
            hi, lo = row[x] or 0, row[x + 1] or 0
            packed.append(hi << 4 | lo)
        colour_rows.append(bytes(packed))
        bits = 0
        for x in range(SIZE):
            bits = bits << 1 | (row[x] is CLEAR)
        mask_rows.append(bits.to_bytes(SIZE // 8, "big"))
    colours = b"".join(colour_rows)
    mask = b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(colours) + len(mask), 0, 0,
                         16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + colours + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for index in row:
            raw.extend((0, 0, 0, 0) if index is CLEAR else (*PALETTE[index], 255))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    pixels = draw()
    with open(sys.argv[1], "wb") as out:
        out.write(ico(pixels))
    with open(sys.argv[2], "wb") as out:
        out.write(png(pixels))
    with open(sys.argv[3], "w", encoding="ascii") as out:
        out.write(svg())


main()
