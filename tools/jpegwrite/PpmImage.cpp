/*
 * Loads a binary PPM or PGM file into a tightly packed RGB raster. Read checks the magic, takes
 * width, height and maximum value from the text header in that order, then reads the samples in
 * one block. Any mismatch throws, so a caller never receives a partly filled image.
 */
#include "tools/jpegwrite/PpmImage.h"

#include <fstream>
#include <stdexcept>

namespace {

// Header tokens may be separated by any white space and interleaved with
// comments that run to the end of the line.
int ReadHeaderNumber(std::istream& in) {
    in >> std::ws;
    // A loop, because several comment lines may follow each other before the number.
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    int value = -1;
    in >> value;
    if (!in || value < 0) {
        throw std::runtime_error("bad PPM header");
    }
    return value;
}

} // namespace

PpmImage PpmImage::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string magic(2, '\0');
    in.read(magic.data(), 2);
    const bool grey = magic == "P5";
    if (!grey && magic != "P6") {
        throw std::runtime_error(path + " is not a binary PPM or PGM");
    }

    PpmImage image;
    image.width_ = ReadHeaderNumber(in);
    image.height_ = ReadHeaderNumber(in);
    if (ReadHeaderNumber(in) != 255) {
        throw std::runtime_error(path + " does not hold 8-bit samples");
    }
    // Exactly one byte is skipped: a first sample of 0x20 or 0x0A looks like white space and must
    // not be swallowed.
    in.get(); // the single white-space byte before the raster

    const std::size_t pixels = static_cast<std::size_t>(image.width_) * image.height_;
    std::vector<std::uint8_t> samples(pixels * (grey ? 1 : 3));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    // Bytes beyond the expected count are not looked at.
    if (static_cast<std::size_t>(in.gcount()) != samples.size()) {
        throw std::runtime_error(path + " is cut short");
    }

    if (!grey) {
        image.rgb_ = std::move(samples);
        return image;
    }
    image.rgb_.reserve(pixels * 3);
    // A grey sample of 80 becomes 80, 80, 80.
    for (const std::uint8_t v : samples) {
        image.rgb_.insert(image.rgb_.end(), {v, v, v});
    }
    return image;
}
