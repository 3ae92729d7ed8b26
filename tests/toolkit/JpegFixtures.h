#pragma once

#include "toolkit/pictures/TGraphic.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

// JPEG streams made on the spot with libjpeg's compressor, and libjpeg's own
// decode of them to compare against.
namespace JpegFixtures {

enum class Sampling { YCbCr420, YCbCr422, Grey };

QByteArray Encode(int width, int height, Sampling sampling, bool progressive = false);

// Cut in the middle of the scan data: the decoder meets a premature end.
QByteArray Truncated(const QByteArray& stream);
// Headers intact, but a second scan follows a single-scan picture, which the
// decoder rejects with JERR_EOI_EXPECTED only after decoding the rows.
QByteArray WithUnexpectedSecondScan(const QByteArray& stream);

// The frame header claims another size; the scan data stays that of the
// encoded picture, so most of the claimed rows have no data behind them.
QByteArray WithClaimedSize(const QByteArray& stream, int width, int height);

// A stored picture record: name length, name, 32-bit little-endian length, stream.
QByteArray Record(const QByteArray& className, const QByteArray& stream);
QByteArray RecordWithLength(const QByteArray& className, qint32 length, const QByteArray& data);
// The picture a record holds, read as the form reader reads it.
std::unique_ptr<TGraphic> PictureOf(const QByteArray& record);

std::span<const std::uint8_t> Bytes(const QByteArray& data);

// Full size, RGB, float DCT, fancy upsampling, block smoothing; with
// `quantize`, 236 colours two-pass with Floyd-Steinberg dithering.
QImage ReferenceDecode(const QByteArray& stream, bool quantize);

QByteArray ReadAsset(const char* fileName);

} // namespace JpegFixtures
