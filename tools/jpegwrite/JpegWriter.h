#pragma once

#include "tools/jpegwrite/PpmImage.h"

#include <string>

// Writes a baseline, Huffman-coded, interleaved YCbCr JPEG with one of the two
// leading segments the program's pictures use.
class JpegWriter {
public:
    enum class Header { Jfif, Exif };

    struct Options {
        Header header = Header::Jfif;
        int lumaHorizontal = 2; // the luma sampling factors; chroma is always 1x1
        int lumaVertical = 2;
        int quality = 90;
    };

    static void Write(const PpmImage& image, const Options& options, const std::string& path);
};
