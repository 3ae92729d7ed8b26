#pragma once

#include "toolkit/pictures/TGraphic.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <span>

// The stored form of a box's picture: a one-byte name length, the picture
// kind's class name, the stream's length as a signed 32-bit little-endian
// number, and the stream itself.
class PictureRecord {
public:
    // Null for a kind nobody registered. Raises EReadError for a record that
    // ends before the data it announces or announces a negative length, and
    // whatever the picture kind raises for an unusable stream.
    static std::unique_ptr<TGraphic> Read(std::span<const std::uint8_t> record);
    // The same; the picture may keep the stream by sharing `record`, uncopied.
    static std::unique_ptr<TGraphic> Read(const QByteArray& record);

private:
    static std::unique_ptr<TGraphic> Read(std::span<const std::uint8_t> record,
                                          const QByteArray* owner);
};
