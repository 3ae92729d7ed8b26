// Arbitrary bytes through the picture record reader and the JPEG decoder:
// both passes must stay inside the data and leave nothing behind.
#include "base/Exception.h"
#include "toolkit/pictures/ColourMappedScreen.h"
#include "toolkit/pictures/PictureRecord.h"
#include "toolkit/pictures/TJPEGImage.h"

#include <cstddef>
#include <cstdint>

namespace {
// Keeps each run quick and within the fuzzer's memory limit; the decoder's
// own limits are not what this target looks for.
constexpr long long kMaxDecodedPixels = 1 << 20;

void DecodeIfSmall(TJPEGImage& picture) {
    if (static_cast<long long>(picture.Width()) * picture.Height() > kMaxDecodedPixels) {
        return;
    }
    try {
        picture.Decode();
    } catch (const Exception&) {
    }
    if (picture.Decoded() && (picture.Bitmap().width() != picture.Width() ||
                              picture.Bitmap().height() != picture.Height())) {
        __builtin_trap();
    }
}

void ThroughRecord(const std::uint8_t* data, std::size_t size) {
    try {
        auto picture = PictureRecord::Read({data, size});
        if (auto* jpeg = dynamic_cast<TJPEGImage*>(picture.get())) {
            DecodeIfSmall(*jpeg);
        }
    } catch (const Exception&) {
    }
}

void AsStream(const std::uint8_t* data, std::size_t size) {
    TJPEGImage picture;
    try {
        picture.LoadFromStream({data, size});
    } catch (const Exception&) {
        return;
    }
    DecodeIfSmall(picture);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the screen: colour-mapped screens decode through the quantiser.
    ColourMappedScreen::OverrideDepth((data[0] & 1) != 0 ? 8 : 24);
    ThroughRecord(data + 1, size - 1);
    AsStream(data + 1, size - 1);
    return 0;
}
