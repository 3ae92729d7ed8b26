// Decode time of each photograph through TJPEGImage against a plain libjpeg
// loop with the same parameters in the same process (the library's own
// floor), both into fresh memory, in alternating order.
// Usage: bench_decode <rounds> file.jpg...; prints "<file> <round> <ours ms> <floor ms>".
#include "bench/MonotonicClock.h"
#include "toolkit/pictures/ColourMappedScreen.h"
#include "toolkit/pictures/TJPEGImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <vector>

#include <jpeglib.h>

namespace {
std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double OurDecode(const std::vector<std::uint8_t>& stream) {
    TJPEGImage picture;
    picture.LoadFromStream(stream);
    const std::int64_t start = MonotonicNanoseconds();
    picture.Decode();
    return (MonotonicNanoseconds() - start) / 1e6;
}

void Quiet(j_common_ptr, int) {}

double LibraryDecode(const std::vector<std::uint8_t>& stream) {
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
    auto* pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(pixels);
    return (MonotonicNanoseconds() - start) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s rounds file.jpg...\n", argv[0]);
        return 2;
    }
    // A fixed threshold: every bitmap is mapped afresh and unmapped when freed,
    // instead of glibc raising the threshold and reusing warm heap pages.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    ColourMappedScreen::OverrideDepth(24);
    const int rounds = std::max(1, std::atoi(argv[1]));
    for (int f = 2; f < argc; ++f) {
        const std::vector<std::uint8_t> stream = ReadFile(argv[f]);
        OurDecode(stream);
        LibraryDecode(stream);
        for (int round = 1; round <= rounds; ++round) {
            double ours = 0;
            double floor = 0;
            if (round % 2 == 0) {
                ours = OurDecode(stream);
                floor = LibraryDecode(stream);
            } else {
                floor = LibraryDecode(stream);
                ours = OurDecode(stream);
            }
            std::printf("%s %d %.4f %.4f\n", argv[f], round, ours, floor);
        }
    }
    return 0;
}
