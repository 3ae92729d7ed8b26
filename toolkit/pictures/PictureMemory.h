#pragma once

#include <cstdint>
#include <optional>

// How much memory a picture's decode may take. No size a JPEG stream can
// state (up to 65,500 pixels a side) is refused as such: a bitmap is refused
// only when it and the decoder's work buffers would not fit in the memory the
// system still has, which is when the allocation would fail or the system
// would start taking memory from other programs.
namespace PictureMemory {

std::uint64_t Limit();

// Replaces the system's figure (tests); no value goes back to it.
void OverrideLimit(std::optional<std::uint64_t> bytes);

} // namespace PictureMemory
