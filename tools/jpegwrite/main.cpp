// jpegwrite: encodes a PPM/PGM render as one of the program's JPEG pictures.
//   jpegwrite [--exif] [--sampling 2x1|2x2] [--quality N] in.ppm out.jpg
#include "tools/jpegwrite/JpegWriter.h"
#include "tools/jpegwrite/PpmImage.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Consumes leading options and stops at the first argument without "--", so an option placed after
// a path is counted as a path and fails the check at the end. firstPath is written only on
// success.
JpegWriter::Options ParseOptions(int argc, char** argv, int& firstPath) {
    JpegWriter::Options options;
    int i = 1;
    for (; i < argc && std::string(argv[i]).starts_with("--"); ++i) {
        const std::string flag = argv[i];
        if (flag == "--exif") {
            options.header = JpegWriter::Header::Exif;
        } else if (flag == "--sampling" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.size() != 3 || value[1] != 'x') {
                throw std::invalid_argument("sampling must look like 2x1");
            }
            // For "2x1" this gives '2' - '0' = 2 horizontally and 1 vertically.
            options.lumaHorizontal = value[0] - '0';
            options.lumaVertical = value[2] - '0';
        } else if (flag == "--quality" && i + 1 < argc) {
            options.quality = std::stoi(argv[++i]);
        } else {
            // Also reached when --sampling or --quality is the last argument, as no value follows
            // it.
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    if (argc - i != 2) {
        throw std::invalid_argument("usage: jpegwrite [--exif] [--sampling HxV] [--quality N] "
                                    "in.ppm out.jpg");
    }
    firstPath = i;
    return options;
}

} // namespace

// Bad arguments, including a quality that std::stoi rejects, and read or write errors all arrive
// here as exceptions and end in exit code 1.
int main(int argc, char** argv) {
    try {
        int firstPath = 0;
        const JpegWriter::Options options = ParseOptions(argc, argv, firstPath);
        const PpmImage image = PpmImage::Read(argv[firstPath]);
        JpegWriter::Write(image, options, argv[firstPath + 1]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "jpegwrite: %s\n", error.what());
        return 1;
    }
}
