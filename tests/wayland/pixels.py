"""Pictures as rows of 8-bit RGB pixels: screenshots read through ImageMagick,
decoded photographs from djpeg."""

import subprocess

from x11session import ScreenImage


class Image:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset:offset + 3])

    def crop(self, x, y, width, height):
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise ValueError(f"{width}x{height}+{x}+{y} lies outside {self.width}x{self.height}")
        rows = [self.rgb[3 * ((y + row) * self.width + x):3 * ((y + row) * self.width + x + width)]
                for row in range(height)]
        return Image(width, height, b"".join(rows))

    def nearest_samples(self, width, height):
        """Each output pixel the colour of the one pixel under its centre."""
        columns = [(2 * x + 1) * self.width // (2 * width) for x in range(width)]
        rows = []
        for y in range(height):
            source = (2 * y + 1) * self.height // (2 * height)
            line = self.rgb[3 * source * self.width:3 * (source + 1) * self.width]
            rows.append(b"".join(line[3 * c:3 * c + 3] for c in columns))
        return Image(width, height, b"".join(rows))

    def first_difference(self, other):
        """The first (x, y, ours, theirs) where the two differ, or None."""
        if (self.width, self.height) != (other.width, other.height):
            return ("size", (self.width, self.height), (other.width, other.height))
        if self.rgb == other.rgb:
            return None
        for index in range(0, len(self.rgb), 3):
            if self.rgb[index:index + 3] != other.rgb[index:index + 3]:
                y, x = divmod(index // 3, self.width)
                return (x, y, self.pixel(x, y), other.pixel(x, y))
        return None


def parse_ppm(data):
    """A binary PPM (P6, maxval 255)."""
    ppm = ScreenImage(data)
    return Image(ppm.width, ppm.height, ppm.pixels)


def read_image(path):
    """Any picture ImageMagick reads, without its alpha."""
    ppm = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True, timeout=60).stdout
    return parse_ppm(ppm)


def decode_jpeg(path):
    """The bitmap the program decodes: the floating-point inverse DCT and libjpeg's
    defaults otherwise (fancy upsampling, block smoothing)."""
    ppm = subprocess.run(["djpeg", "-dct", "float", "-pnm", path],
                         capture_output=True, check=True, timeout=60).stdout
    return parse_ppm(ppm)
