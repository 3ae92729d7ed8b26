/*
 * Compresses an RGB raster into a JPEG file with libjpeg, one row at a time. Write opens the file,
 * sets up the compressor, lets ConfigureFrame choose the encoding, then sends the optional Exif
 * segment and the rows. Library errors become C++ exceptions, and both ways out of Write destroy
 * the compressor before the file is closed.
 */
#include "tools/jpegwrite/JpegWriter.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>

namespace {

// A minimal little-endian Exif block: TIFF header, IFD0 with a single
// Orientation entry (SHORT, count 1, value 1 = upright), no next IFD.
constexpr JOCTET kExifUpright[] = {
    'E',  'x',  'i',  'f', 0,    0,       // Exif identifier and pad
    'I',  'I',  0x2a, 0,   0x08, 0, 0, 0, // byte order, magic, IFD0 offset
    0x01, 0,                              // one entry
    0x12, 0x01, 0x03, 0,   0x01, 0, 0, 0, // tag 0x0112, SHORT, count 1
    0x01, 0,    0,    0,                  // value 1
    0,    0,    0,    0,                  // no next IFD
};

// libjpeg requires that error_exit does not return; the throw takes the formatted message to the
// catch block in Write.
[[noreturn]] void FailOnLibraryError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    throw std::runtime_error(text);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void ConfigureFrame(jpeg_compress_struct& cinfo, const JpegWriter::Options& options) {
    // Has to come first: it overwrites the fields set below, and it picks YCbCr from
    // in_color_space, which Write has therefore already set.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.optimize_coding = TRUE; // still Huffman and baseline, only smaller tables
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.restart_interval = 0;
    // Chroma stays at 1x1, so luma factors of 2x2 halve its resolution both ways, and 2x1 only
    // horizontally.
    cinfo.comp_info[0].h_samp_factor = options.lumaHorizontal;
    cinfo.comp_info[0].v_samp_factor = options.lumaVertical;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }

    if (options.header == JpegWriter::Header::Jfif) {
        cinfo.write_JFIF_header = TRUE;
        cinfo.JFIF_major_version = 1;
        cinfo.JFIF_minor_version = 1;
        cinfo.density_unit = 1; // dots per inch
        cinfo.X_density = 120;
        cinfo.Y_density = 120;
    } else {
        // The defaults switch JFIF on for YCbCr, so it must be turned off for the Exif segment to
        // come first.
        cinfo.write_JFIF_header = FALSE;
    }
    cinfo.write_Adobe_marker = FALSE;
}

} // namespace

void JpegWriter::Write(const PpmImage& image, const Options& options, const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw std::runtime_error("cannot create " + path);
    }

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // Set before jpeg_create_compress, which already reports its own errors through cinfo.err.
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = FailOnLibraryError;
    jpeg_create_compress(&cinfo);
    try {
        jpeg_stdio_dest(&cinfo, file.get());
        cinfo.image_width = static_cast<JDIMENSION>(image.Width());
        cinfo.image_height = static_cast<JDIMENSION>(image.Height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        ConfigureFrame(cinfo, options);

        jpeg_start_compress(&cinfo, TRUE);
        // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline.
        if (options.header == Header::Exif) {
            jpeg_write_marker(&cinfo, JPEG_APP0 + 1, kExifUpright, sizeof kExifUpright);
        }
        // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int>(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
    } catch (...) {
        jpeg_destroy_compress(&cinfo);
        throw;
    }
    jpeg_destroy_compress(&cinfo);
}
