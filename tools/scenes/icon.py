"""Draws the program icon: a little bar chart of four values with their mean
drawn across it, on a white tile. 32 x 32 pixels in the sixteen colours of
the classic icon palette, written as a Windows icon (4 bits per pixel with
a transparency mask) and as a PNG.

    python3 icon.py mean.ico mean.png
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


def draw():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[y][x] = colour

    # Tile with rounded corners: grey rim, white face, silver lower-right bevel.
    corner = 3
    for y in range(1, 31):
        for x in range(1, 31):
            dx = max(0, 1 + corner - x, x - (30 - corner))
            dy = max(0, 1 + corner - y, y - (30 - corner))
            if dx * dx + dy * dy <= corner * corner:
                pixels[y][x] = GREY
    for y in range(2, 30):
        for x in range(2, 30):
            dx = max(0, 2 + corner - 1 - x, x - (29 - corner + 1))
            dy = max(0, 2 + corner - 1 - y, y - (29 - corner + 1))
            if dx * dx + dy * dy <= (corner - 1) * (corner - 1):
                pixels[y][x] = WHITE
    fill(4, 28, 27, 28, SILVER)
    fill(28, 4, 28, 27, SILVER)

    # Axes.
    fill(5, 5, 5, 25, BLACK)
    fill(5, 25, 26, 25, BLACK)
    # Bars for 2, 4, 5 and 9, two pixels per unit; lit from the left.
    for i, value in enumerate((2, 4, 5, 9)):
        x0 = 8 + i * 5
        top = 25 - 2 * value
        fill(x0, top, x0 + 3, 24, BLUE)
        fill(x0, top, x0, 24, CYAN)
        fill(x0 + 3, top, x0 + 3, 24, NAVY)
    # The mean, 5, across all four bars.
    fill(6, 14, 27, 15, RED)
    fill(6, 16, 27, 16, MAROON)
    return pixels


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


main()
