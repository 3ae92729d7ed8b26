/*
 * On Windows, bitmap pixels come straight from malloc and return through free.
 */
#include "platform/BitmapMemory.h"

#ifdef _WIN32

#include <cstdlib>

namespace Platform {

void* AllocateBitmapPixels(std::size_t bytes) {
    return std::malloc(bytes);
}

void FreeBitmapPixels(void* pixels) {
    std::free(pixels);
}

} // namespace Platform

#endif
