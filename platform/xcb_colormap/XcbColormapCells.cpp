#include "platform/xcb_colormap/XcbColormapCells.h"

#include <cstdlib>
#include <limits>

namespace {
struct Rgb {
    int red, green, blue;
};

// The colours a colour-mapped display keeps for the system: what the window's own
// controls are drawn with.
constexpr Rgb kStaticColours[] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
// Five levels a channel: 125 cells with the static colours, leaving the map
// room for the window manager and other programs (a window manager that
// finds the map full may not draw at all).
constexpr int kCubeLevels = 5;
// A finer grey ramp besides: black-and-white photographs need it most.
constexpr int kGreyLevels = 17;

int CubeLevel(int step) {
    return step * 255 / (kCubeLevels - 1);
}

std::vector<Rgb> WantedColours() {
    std::vector<Rgb> wanted(std::begin(kStaticColours), std::end(kStaticColours));
    for (int r = 0; r < kCubeLevels; ++r) {
        for (int g = 0; g < kCubeLevels; ++g) {
            for (int b = 0; b < kCubeLevels; ++b) {
                const bool corner = (r == 0 || r == kCubeLevels - 1) &&
                                    (g == 0 || g == kCubeLevels - 1) &&
                                    (b == 0 || b == kCubeLevels - 1);
                if (!corner) {
                    wanted.push_back({CubeLevel(r), CubeLevel(g), CubeLevel(b)});
                }
            }
        }
    }
    for (int step = 1; step < kGreyLevels - 1; ++step) {
        const int grey = step * 255 / (kGreyLevels - 1);
        wanted.push_back({grey, grey, grey});
    }
    return wanted;
}

std::uint16_t Wide(int channel) {
    return static_cast<std::uint16_t>(channel * 257);
}
} // namespace

XcbColormapCells::XcbColormapCells(xcb_connection_t* connection, const xcb_screen_t& screen)
    : connection_(connection), colormap_(screen.default_colormap) {
    nearest_.fill(-1);
    const std::vector<Rgb> wanted = WantedColours();
    // All requests first, then the replies: one round trip for all.
    std::vector<xcb_alloc_color_cookie_t> cookies;
    cookies.reserve(wanted.size());
    for (const Rgb& colour : wanted) {
        cookies.push_back(xcb_alloc_color(connection_, colormap_, Wide(colour.red),
                                          Wide(colour.green), Wide(colour.blue)));
    }
    for (const xcb_alloc_color_cookie_t cookie : cookies) {
        xcb_alloc_color_reply_t* reply = xcb_alloc_color_reply(connection_, cookie, nullptr);
        if (reply == nullptr) {
            // The map is full: the colours already there have to do.
            continue;
        }
        cells_.push_back({reply->red >> 8, reply->green >> 8, reply->blue >> 8, reply->pixel});
        std::free(reply);
    }
    if (cells_.empty()) {
        cells_.push_back({0, 0, 0, screen.black_pixel});
        cells_.push_back({255, 255, 255, screen.white_pixel});
    }
}

XcbColormapCells::~XcbColormapCells() {
    std::vector<std::uint32_t> pixels;
    for (const Cell& cell : cells_) {
        pixels.push_back(cell.pixel);
    }
    xcb_free_colors(connection_, colormap_, 0, static_cast<std::uint32_t>(pixels.size()),
                    pixels.data());
}

std::uint8_t XcbColormapCells::PixelFor(std::uint32_t rgb) {
    const int key =
        static_cast<int>(((rgb >> 9) & 0x7c00) | ((rgb >> 6) & 0x03e0) | ((rgb >> 3) & 0x001f));
    std::int16_t& known = nearest_[static_cast<std::size_t>(key)];
    if (known < 0) {
        // The middle of the 5-bit bucket, so the answer does not depend on
        // which colour met the bucket first.
        known =
            Nearest(((key >> 10) << 3) | 4, (((key >> 5) & 31) << 3) | 4, ((key & 31) << 3) | 4);
    }
    return static_cast<std::uint8_t>(known);
}

std::uint8_t XcbColormapCells::Nearest(int red, int green, int blue) const {
    std::uint32_t best = cells_.front().pixel;
    int bestDistance = std::numeric_limits<int>::max();
    for (const Cell& cell : cells_) {
        const int dr = cell.red - red;
        const int dg = cell.green - green;
        const int db = cell.blue - blue;
        // Weighted as the eye weighs the channels.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell.pixel;
        }
    }
    return static_cast<std::uint8_t>(best);
}
