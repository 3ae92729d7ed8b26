#pragma once

#include <cstdint>
#include <span>

// The two passes over a JPEG stream through libjpeg. Both return 0 or the
// library's message code of the fatal error that stopped them; they never
// throw, so that the caller raises its error only after libjpeg has unwound.

struct JpegHeader {
    int width = 0;
    int height = 0;
    bool multipleScans = false;
};

// Reads up to the first scan; decodes no image data.
int ReadJpegHeader(std::span<const std::uint8_t> stream, JpegHeader& header);

// Rows top first, each `stride` bytes apart. `pixels` comes from
// Platform::AllocateBitmapPixels and belongs to the caller; on failure it is null.
struct JpegBitmap {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    // Set by the colour-table decode only: one 0xAARRGGBB entry per colour.
    int colorCount = 0;
    std::uint32_t colorTable[256] = {};
};

// Full size, RGB, floating-point inverse DCT, fancy upsampling, block
// smoothing; with `quantize`, 8-bit indices into at most 236 colours
// (two-pass, Floyd-Steinberg) instead of 24-bit RGB. A bitmap that, with the
// library's work buffers, needs more than `memoryLimit` bytes fails as the
// library's own allocations do, with JERR_OUT_OF_MEMORY.
int DecodeJpeg(std::span<const std::uint8_t> stream, bool quantize, std::uint64_t memoryLimit,
               JpegBitmap& bitmap);
