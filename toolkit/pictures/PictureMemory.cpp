/*
 * Answers with the override while one is set, otherwise with the smaller of kDecodeLimit and the
 * memory available at that moment.
 */
#include "toolkit/pictures/PictureMemory.h"

#include "platform/Platform.h"

#include <algorithm>

namespace PictureMemory {
namespace {
std::optional<std::uint64_t> overriddenLimit;
}

std::uint64_t Limit() {
    return overriddenLimit ? *overriddenLimit : std::min(kDecodeLimit, Platform::AvailableMemory());
}

void OverrideLimit(std::optional<std::uint64_t> bytes) {
    overriddenLimit = bytes;
}

} // namespace PictureMemory
