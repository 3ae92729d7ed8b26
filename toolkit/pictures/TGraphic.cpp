/*
 * By default the owner is ignored and the stream is loaded alone.
 */
#include "toolkit/pictures/TGraphic.h"

TGraphic::~TGraphic() = default;

void TGraphic::LoadFromSharedStream(const QByteArray&, std::span<const std::uint8_t> stream) {
    LoadFromStream(stream);
}
