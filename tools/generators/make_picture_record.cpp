// Wraps a picture file into the record a window description carries: the
// one-byte length of the picture class name, the name, the stream's length as a
// signed 32-bit little-endian number, and the stream itself.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_picture_record CLASS_NAME INPUT OUTPUT\n");
        return 2;
    }
    const std::string className = argv[1];
    std::ifstream input(argv[2], std::ios::binary);
    if (className.empty() || className.size() > 255 || !input) {
        std::fprintf(stderr, "make_picture_record: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::vector<char> stream{std::istreambuf_iterator<char>(input), {}};
    if (stream.size() > INT32_MAX) {
        std::fprintf(stderr, "make_picture_record: %s is too large\n", argv[2]);
        return 1;
    }
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output.put(static_cast<char>(className.size()));
    output.write(className.data(), static_cast<std::streamsize>(className.size()));
    const auto length = static_cast<std::uint32_t>(stream.size());
    for (int shift = 0; shift < 32; shift += 8) {
        output.put(static_cast<char>((length >> shift) & 0xFF));
    }
    output.write(stream.data(), static_cast<std::streamsize>(stream.size()));
    return output ? 0 : 1;
}
