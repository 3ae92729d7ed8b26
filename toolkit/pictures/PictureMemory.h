#pragma once

#include <cstdint>
#include <optional>

// How much memory a picture's decode may take: its bitmap and the decoder's
// work buffers together. A picture may claim any size its stream can state (up
// to 65,500 pixels a side, some 12.9 GB of bitmap from a few kilobytes); one
// that would need more than this is refused before any of it is decoded.
namespace PictureMemory {

// 256 MiB, the limit Qt's own image reader sets by default
// (QImageReader::allocationLimit), which users of Qt programs meet: a bitmap
// of some 89 million pixels on a colour screen, far above the program's own.
constexpr std::uint64_t kDecodeLimit = std::uint64_t(256) << 20;

// kDecodeLimit, or the memory the system still has if that is less (beyond it
// the allocation would fail or the system would take memory from other programs).
std::uint64_t Limit();

// Replaces that figure (tests); no value goes back to it.
void OverrideLimit(std::optional<std::uint64_t> bytes);

} // namespace PictureMemory
