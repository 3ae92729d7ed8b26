/*
 * Loading keeps the stream and parses only its headers; the first Draw or Decode produces the
 * bitmap that later draws reuse. state_ leaves NotDecoded once per loaded stream, for Decoded or
 * Failed, and only loading again resets it. stream_ is a view into storage_, so the two must be
 * replaced together.
 */
#include "toolkit/pictures/TJPEGImage.h"

#include "platform/BitmapMemory.h"

#include "toolkit/pictures/ColourMappedScreen.h"
#include "toolkit/pictures/EJPEG.h"
#include "toolkit/pictures/JpegDecoding.h"
#include "toolkit/pictures/NearestSampling.h"
#include "toolkit/pictures/PictureMemory.h"

#include <QPainter>

namespace {
void FreePixels(void* pixels) {
    Platform::FreeBitmapPixels(pixels);
}

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// The bitmap takes the decoded rows over without a copy.
QImage AdoptBitmap(const JpegBitmap& decoded, bool indexed) {
    // FreePixels is the image's cleanup function, so the pixels live until the last QImage sharing
    // them is gone.
    QImage image(decoded.pixels, decoded.width, decoded.height, decoded.stride,
                 indexed ? QImage::Format_Indexed8 : QImage::Format_RGB888, FreePixels,
                 decoded.pixels);
    // A null QImage never calls its cleanup function, so the pixels have to be released here.
    if (image.isNull()) {
        FreePixels(decoded.pixels);
        return image;
    }
    if (indexed) {
        image.setColorTable(
            QList<QRgb>(decoded.colorTable, decoded.colorTable + decoded.colorCount));
    }
    return image;
}
} // namespace

bool TJPEGImage::Empty() const {
    // A stream that has not been decoded yet counts as something to show.
    return stream_.empty() || state_ == State::Failed;
}

void TJPEGImage::LoadFromStream(std::span<const std::uint8_t> stream) {
    const QByteArray copy(reinterpret_cast<const char*>(stream.data()),
                          static_cast<qsizetype>(stream.size()));
    // storage_ shares the buffer of this local copy by reference counting, so the span stays valid
    // after the copy goes out of scope.
    LoadFromSharedStream(copy, BytesOf(copy));
}

void TJPEGImage::LoadFromSharedStream(const QByteArray& owner,
                                      std::span<const std::uint8_t> stream) {
    storage_ = owner;
    stream_ = stream;
    ReadHeaders();
}

void TJPEGImage::ReadHeaders() {
    // Cleared before parsing, so that when EJPEG is thrown the size stays 0 x 0 and no earlier
    // bitmap remains.
    width_ = 0;
    height_ = 0;
    multipleScans_ = false;
    state_ = State::NotDecoded;
    bitmap_ = QImage();
    if (stream_.empty()) {
        return;
    }
    JpegHeader header;
    if (const int code = ReadJpegHeader(stream_, header); code != 0) {
        throw EJPEG(code);
    }
    width_ = header.width;
    height_ = header.height;
    multipleScans_ = header.multipleScans;
}

void TJPEGImage::Decode() {
    if (state_ != State::NotDecoded || stream_.empty()) {
        return;
    }
    // Marked first: whatever happens below, this stream is never decoded again.
    state_ = State::Failed;
    // Asked once per decode: the bitmap keeps this format even if the screen's mode changes later.
    const bool indexed = ColourMappedScreen::InUse();
    JpegBitmap decoded;
    if (const int code = DecodeJpeg(stream_, indexed, PictureMemory::Limit(), decoded); code != 0) {
        throw EJPEG(code);
    }
    bitmap_ = AdoptBitmap(decoded, indexed);
    state_ = State::Decoded;
}

void TJPEGImage::Draw(QPainter& painter, const QRect& target) {
    Decode();
    // Reached for an empty stream or after an earlier failure; the call whose decode fails leaves
    // by the exception instead.
    if (state_ != State::Decoded) {
        return;
    }
    const bool smooth = ColourMappedScreen::StretchesSmoothly(bitmap_.depth());
    // Nearest samples of either bitmap: on a colour-mapped screen each colour
    // of the bitmap then shows as one colour of the map.
    if (!smooth && !target.isEmpty()) {
        DrawNearestSamples(painter, bitmap_, target);
        return;
    }
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(target, bitmap_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}
