// Makes a photograph with factor x factor times the pixels of another, each
// pixel repeated, encoded with the same component sampling: the larger
// pictures that show how start-up and memory grow with a picture's size.
// Usage: bench_scaled_picture in.jpg factor out.jpg
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

namespace {
// Pixels are packed RGB rows from top to bottom, width * 3 bytes each without padding. The luma
// factors travel along so that Encode can repeat the source's sampling.
struct Raster {
    int width = 0;
    int height = 0;
    int lumaHorizontal = 2;
    int lumaVertical = 2;
    std::vector<unsigned char> rgb;
};

// Decodes a whole JPEG held in memory. libjpeg's standard error handler ends the process on a
// fatal error, so there is no failure result to check.
Raster Decode(const std::vector<unsigned char>& stream) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), stream.size());
    jpeg_read_header(&info, TRUE);
    Raster raster;
    raster.lumaHorizontal = info.comp_info[0].h_samp_factor;
    raster.lumaVertical = info.comp_info[0].v_samp_factor;
    // Has to stand between reading the header, which chooses a default output space, and starting,
    // which fixes it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is valid only once decompression has started.
    raster.width = static_cast<int>(info.output_width);
    raster.height = static_cast<int>(info.output_height);
    raster.rgb.resize(std::size_t(raster.width) * raster.height * 3);
    // libjpeg advances output_scanline with each row read, so it serves as both row index and loop
    // condition.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &raster.rgb[std::size_t(info.output_scanline) * raster.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return raster;
}

// Writes the picture enlarged in both directions, building one output row at a time so that the
// enlarged pixels are never all in memory. The caller keeps ownership of the file and closes it.
void Encode(const Raster& source, int factor, FILE* out) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(source.width * factor);
    info.image_height = static_cast<JDIMENSION>(source.height * factor);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set beforehand, and resets quality and sampling, so both are
    // set after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.comp_info[0].h_samp_factor = source.lumaHorizontal;
    info.comp_info[0].v_samp_factor = source.lumaVertical;
    // With chroma at 1 x 1, the luma factors alone give the ratio: 2 x 2 means one chroma sample
    // of each kind for four pixels.
    for (int c = 1; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(info.image_width) * 3);
    while (info.next_scanline < info.image_height) {
        // Integer division repeats rows: with factor 3, output rows 0 to 2 read source row 0 and
        // row 3 reads source row 1. Columns repeat the same way below.
        const unsigned char* from =
            &source.rgb[std::size_t(info.next_scanline / factor) * source.width * 3];
        for (int x = 0; x < source.width * factor; ++x) {
            for (int c = 0; c < 3; ++c) {
                row[std::size_t(x) * 3 + c] = from[std::size_t(x / factor) * 3 + c];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s in.jpg factor out.jpg\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<unsigned char> stream{std::istreambuf_iterator<char>(file),
                                            std::istreambuf_iterator<char>()};
    // Text that is not a number gives 0 from atoi, and this raises it to 1, a copy at the original
    // size.
    const int factor = std::max(1, std::atoi(argv[2]));
    FILE* out = std::fopen(argv[3], "wb");
    if (stream.empty() || out == nullptr) {
        std::fprintf(stderr, "cannot read %s or write %s\n", argv[1], argv[3]);
        return 1;
    }
    Encode(Decode(stream), factor, out);
    // Buffered bytes may fail to reach the disk only at closing, so that result decides the exit
    // code.
    return std::fclose(out) == 0 ? 0 : 1;
}
