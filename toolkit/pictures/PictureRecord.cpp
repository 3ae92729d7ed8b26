/*
 * Parses a stored record front to back through one bounds-checked cursor: name, kind lookup,
 * length, stream. Both public overloads end in the private one, where a non-null owner selects
 * loading by sharing instead of from the bare span. Bytes left over after the announced stream are
 * ignored.
 */
#include "toolkit/pictures/PictureRecord.h"

#include "toolkit/pictures/EReadError.h"
#include "toolkit/pictures/PictureKinds.h"

#include <string_view>

namespace {
// Hands out the record's bytes in order, never past its end.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> Take(std::size_t count) {
        // position_ never exceeds the size, so the subtraction cannot wrap, whereas position_ +
        // count could.
        if (count > bytes_.size() - position_) {
            throw EReadError();
        }
        const auto taken = bytes_.subspan(position_, count);
        position_ += count;
        return taken;
    }

    std::uint8_t TakeByte() { return Take(1)[0]; }

    std::int32_t TakeInt32() {
        const auto b = Take(4);
        // Bytes 2C 01 00 00 give 0x12C, which is 300. The top byte is made unsigned first, since
        // b[3] << 24 as an int could run into the sign bit.
        const std::uint32_t value = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
        return static_cast<std::int32_t>(value);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
} // namespace

std::unique_ptr<TGraphic> PictureRecord::Read(std::span<const std::uint8_t> record) {
    return Read(record, nullptr);
}

std::unique_ptr<TGraphic> PictureRecord::Read(const QByteArray& record) {
    return Read({reinterpret_cast<const std::uint8_t*>(record.constData()),
                 static_cast<std::size_t>(record.size())},
                &record);
}

std::unique_ptr<TGraphic> PictureRecord::Read(std::span<const std::uint8_t> record,
                                              const QByteArray* owner) {
    RecordReader reader(record);
    const std::size_t nameLength = reader.TakeByte();
    auto picture = PictureKinds::Create(AsText(reader.Take(nameLength)));
    // Returns before the length is read, so a record of unknown kind cut off after its name gives
    // null, not EReadError.
    if (picture == nullptr) {
        return nullptr;
    }
    const std::int32_t streamLength = reader.TakeInt32();
    // Tested before the cast, which would turn -1 into an enormous size.
    if (streamLength < 0) {
        throw EReadError();
    }
    const auto stream = reader.Take(static_cast<std::size_t>(streamLength));
    if (owner != nullptr) {
        picture->LoadFromSharedStream(*owner, stream);
    } else {
        picture->LoadFromStream(stream);
    }
    return picture;
}
