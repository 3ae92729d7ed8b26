// Decode time of each photograph: through TJPEGImage, and through a plain
// libjpeg loop with the same parameters (the library's own floor).
// Usage: bench_decode <runs> file.jpg...; prints "file ours_ms floor_ms" lines.
#include "bench/MonotonicClock.h"
#include "toolkit/PaletteScreen.h"
#include "toolkit/TJPEGImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

namespace {
std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Median(std::vector<std::int64_t> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2] / 1e6;
}

std::int64_t OurDecode(const std::vector<std::uint8_t>& stream) {
    TJPEGImage picture;
    picture.LoadFromStream(stream);
    const std::int64_t start = MonotonicNanoseconds();
    picture.Decode();
    return MonotonicNanoseconds() - start;
}

void Quiet(j_common_ptr, int) {}

std::int64_t LibraryDecode(const std::vector<std::uint8_t>& stream) {
    const std::int64_t start = MonotonicNanoseconds();
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    errors.emit_message = Quiet;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), stream.size());
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * info.output_components;
    std::vector<unsigned char> pixels(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[info.output_scanline * stride];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return MonotonicNanoseconds() - start;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s runs file.jpg...\n", argv[0]);
        return 2;
    }
    PaletteScreen::OverrideDepth(24);
    const int runs = std::max(1, std::atoi(argv[1]));
    for (int f = 2; f < argc; ++f) {
        const std::vector<std::uint8_t> stream = ReadFile(argv[f]);
        std::vector<std::int64_t> ours;
        std::vector<std::int64_t> floor;
        for (int i = 0; i < runs; ++i) {
            ours.push_back(OurDecode(stream));
            floor.push_back(LibraryDecode(stream));
        }
        std::printf("%s %.3f %.3f\n", argv[f], Median(ours), Median(floor));
    }
    return 0;
}
