#pragma once

#include <cstddef>

namespace Platform {

// Memory for a decoded bitmap's pixels: uninitialised, null when there is none
// to be had. Bitmaps of one huge page (2 MB) or more start on a huge-page
// boundary and are offered to the system's transparent huge pages, so filling
// them takes a fraction of the page faults; their last part, short of a whole
// huge page, stays in small pages, so nothing is used beyond the bitmap.
void* AllocateBitmapPixels(std::size_t bytes);
// Gives back what AllocateBitmapPixels gave; null is ignored.
void FreeBitmapPixels(void* pixels);

} // namespace Platform
