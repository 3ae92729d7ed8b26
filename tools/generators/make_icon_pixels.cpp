// Turns the program icon (an .ico holding one 32 x 32 image in 16 colours with
// its transparency mask) into a C++ source that defines its pixels as ARGB
// words, top row first, masked pixels fully transparent. The program then sets
// its icon without an image reader or plugin.
// Usage: make_icon_pixels icon.ico output.cpp
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
constexpr int kSize = 32;
constexpr std::size_t kHeaderBytes = 40;
constexpr std::size_t kColorTableBytes = 16 * 4;
constexpr std::size_t kColourBytes = kSize * kSize / 2; // 4 bits per pixel
constexpr std::size_t kMaskBytes = kSize * (kSize / 8); // 1 bit per pixel, rows of 4 bytes

std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

bool IsOneSixteenColourImage(const std::vector<unsigned char>& ico) {
    if (ico.size() < 22 || Little(ico, 0, 2) != 0 || Little(ico, 2, 2) != 1 ||
        Little(ico, 4, 2) != 1 || ico[6] != kSize || ico[7] != kSize) {
        return false;
    }
    const std::size_t bitmap = Little(ico, 18, 4);
    return bitmap + kHeaderBytes + kColorTableBytes + kColourBytes + kMaskBytes <= ico.size() &&
           Little(ico, bitmap + 14, 2) == 4 && Little(ico, bitmap + 16, 4) == 0;
}

std::uint32_t PixelAt(const std::vector<unsigned char>& ico, int x, int y) {
    const std::size_t bitmap = Little(ico, 18, 4);
    const std::size_t colours = bitmap + kHeaderBytes + kColorTableBytes;
    const std::size_t mask = colours + kColourBytes;
    const std::size_t row = static_cast<std::size_t>(kSize - 1 - y); // stored bottom-up
    const unsigned packed = ico[colours + row * (kSize / 2) + static_cast<std::size_t>(x / 2)];
    const unsigned index = x % 2 ? packed & 0x0F : packed >> 4;
    const unsigned maskByte = ico[mask + row * (kSize / 8) + static_cast<std::size_t>(x / 8)];
    if (maskByte & (0x80u >> (x % 8))) {
        return 0;
    }
    const std::size_t entry = bitmap + kHeaderBytes + 4 * index; // blue, green, red, unused
    return 0xff000000u | std::uint32_t{ico[entry + 2]} << 16 | std::uint32_t{ico[entry + 1]} << 8 |
           ico[entry];
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon_pixels icon.ico output.cpp\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::vector<unsigned char> ico{std::istreambuf_iterator<char>(input), {}};
    if (!IsOneSixteenColourImage(ico)) {
        std::fprintf(stderr, "make_icon_pixels: %s is not one 32 x 32 image in 16 colours\n",
                     argv[1]);
        return 1;
    }
    FILE* output = std::fopen(argv[2], "w");
    if (output == nullptr) {
        std::fprintf(stderr, "make_icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(output,
                 "// Made from %s by make_icon_pixels.\n#include <cstdint>\n\n"
                 "extern const std::uint32_t ProgramIconPixels[%d];\n"
                 "const std::uint32_t ProgramIconPixels[%d] = {\n",
                 argv[1], kSize * kSize, kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            std::fprintf(output, "%s0x%08x,", x % 8 == 0 ? "\n    " : " ", PixelAt(ico, x, y));
        }
    }
    std::fprintf(output, "\n};\n");
    return std::fclose(output) == 0 ? 0 : 1;
}
