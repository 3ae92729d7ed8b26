#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB raster read from a binary PPM (P6) or PGM (P5) file; grey
// input is widened to three equal samples so every picture is encoded as
// colour.
class PpmImage {
public:
    static PpmImage Read(const std::string& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint8_t* Row(int y) const {
        return rgb_.data() + static_cast<std::size_t>(y) * width_ * 3;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};
