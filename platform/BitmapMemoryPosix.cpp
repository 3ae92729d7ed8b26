#include "platform/BitmapMemory.h"

#ifndef _WIN32

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Just before the pixels a note says how they were had: the length of their
// own mapping (which starts one small page before them), or 0 for malloc.
struct Note {
    std::size_t mappingLength;
    std::size_t unused;
};
static_assert(sizeof(Note) % alignof(std::max_align_t) == 0);

std::size_t SmallPage() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

unsigned char* WithNote(unsigned char* pixels, std::size_t mappingLength) {
    const Note note{mappingLength, 0};
    std::memcpy(pixels - sizeof note, &note, sizeof note);
    return pixels;
}

// The pixels start on a huge-page boundary; only whole huge pages inside the
// mapping can become huge, so the part past the last boundary stays small.
void* MapOnHugePages(std::size_t bytes) {
    const std::size_t page = SmallPage();
    const std::size_t used = page + RoundUp(bytes, page);
    const std::size_t reserved = used + kHugePage;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    auto* begin = static_cast<unsigned char*>(mapped);
    auto* pixels = reinterpret_cast<unsigned char*>(
        RoundUp(reinterpret_cast<std::uintptr_t>(begin + page), kHugePage));
    unsigned char* start = pixels - page;
    unsigned char* end = start + used;
    if (start > begin) {
        munmap(begin, static_cast<std::size_t>(start - begin));
    }
    if (end < begin + reserved) {
        munmap(end, static_cast<std::size_t>(begin + reserved - end));
    }
    madvise(pixels, used - page, MADV_HUGEPAGE);
    return WithNote(pixels, used);
}
} // namespace

void* AllocateBitmapPixels(std::size_t bytes) {
    // Far beyond any memory; the roundings below must not wrap.
    if (bytes > SIZE_MAX / 2) {
        return nullptr;
    }
    if (bytes >= kHugePage) {
        return MapOnHugePages(bytes);
    }
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(Note) + bytes));
    return block == nullptr ? nullptr : WithNote(block + sizeof(Note), 0);
}

void FreeBitmapPixels(void* pixels) {
    if (pixels == nullptr) {
        return;
    }
    auto* start = static_cast<unsigned char*>(pixels);
    Note note;
    std::memcpy(&note, start - sizeof note, sizeof note);
    if (note.mappingLength != 0) {
        munmap(start - SmallPage(), note.mappingLength);
    } else {
        std::free(start - sizeof note);
    }
}

} // namespace Platform

#endif
