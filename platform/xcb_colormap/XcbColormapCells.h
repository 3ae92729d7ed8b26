#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

// The colours this program may use on a screen of 8 or fewer bits per pixel:
// shared, read-only cells of the default colour map (the classic twenty static
// colours, a 5 x 5 x 5 cube and a grey ramp), and the
// nearest of them for every colour the window draws.
class XcbColormapCells {
public:
    XcbColormapCells(xcb_connection_t* connection, const xcb_screen_t& screen);
    ~XcbColormapCells();
    XcbColormapCells(const XcbColormapCells&) = delete;
    XcbColormapCells& operator=(const XcbColormapCells&) = delete;

    // The pixel value that shows the colour closest to 0xRRGGBB.
    std::uint8_t PixelFor(std::uint32_t rgb);
    xcb_colormap_t Colormap() const { return colormap_; }

private:
    struct Cell {
        int red, green, blue;
        std::uint32_t pixel;
    };

    std::uint8_t Nearest(int red, int green, int blue) const;

    xcb_connection_t* connection_;
    xcb_colormap_t colormap_;
    std::vector<Cell> cells_;
    // Filled as colours are met: 5 bits per channel, -1 until known.
    std::array<std::int16_t, 32768> nearest_;
};
