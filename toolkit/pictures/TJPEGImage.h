#pragma once

#include "toolkit/pictures/TGraphic.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <span>

// A JPEG picture: keeps its stream byte for byte (a copy, or the record it was
// loaded from, shared), knows its size from the headers, and decodes once, when it is first drawn
// (or asked to), into a bitmap kept for its whole life. A decode that failed is not tried again.
class TJPEGImage : public TGraphic {
public:
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Empty() const override;
    // Reads the headers up to the first scan; raises EJPEG if they are unusable.
    void LoadFromStream(std::span<const std::uint8_t> stream) override;
    void LoadFromSharedStream(const QByteArray& owner,
                              std::span<const std::uint8_t> stream) override;
    // Decodes first if needed (raising EJPEG once if that fails), then copies
    // the whole bitmap into `target`.
    void Draw(QPainter& painter, const QRect& target) override;

    // Raises EJPEG if the decode fails; does nothing once decoded or failed.
    void Decode();
    bool Decoded() const { return state_ == State::Decoded; }
    bool DecodeFailed() const { return state_ == State::Failed; }
    bool ProgressiveEncoding() const { return multipleScans_; }
    std::span<const std::uint8_t> Stream() const { return stream_; }
    // Null until decoded: Format_RGB888, or Format_Indexed8 on a colour-mapped screen.
    const QImage& Bitmap() const { return bitmap_; }

private:
    enum class State { NotDecoded, Decoded, Failed };

    void ReadHeaders();

    // The bytes stream_ lies in.
    QByteArray storage_;
    std::span<const std::uint8_t> stream_;
    int width_ = 0;
    int height_ = 0;
    bool multipleScans_ = false;
    State state_ = State::NotDecoded;
    QImage bitmap_;
};
