#include "toolkit/pictures/NearestSampling.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Output columns are sampled in strips of this many, so that the byte offsets
// of their samples fit on the stack and are worked out once per strip.
constexpr int kStripColumns = 512;

// The source indices under the centres of output indices first, first + 1, ...
// of n, for a source of m: (2i + 1) m / 2n, stepped on without a division.
class SourceIndices {
public:
    SourceIndices(int first, int n, int m)
        : denominator_(2LL * n), step_(2LL * m / denominator_),
          stepRemainder_(2LL * m % denominator_) {
        const long long numerator = (2LL * first + 1) * m;
        index_ = numerator / denominator_;
        remainder_ = numerator % denominator_;
    }

    int Index() const { return static_cast<int>(index_); }

    void Next() {
        index_ += step_;
        remainder_ += stepRemainder_;
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++index_;
        }
    }

private:
    long long denominator_;
    long long step_;
    long long stepRemainder_;
    long long index_;
    long long remainder_;
};

// The opaque colour of the R, G, B bytes at `pixel`, read with one load of four
// bytes (the fourth belongs to the next pixel or to the row's padding).
QRgb OpaqueRgbWord(const uchar* pixel) {
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        return 0xff000000u | (qFromBigEndian(word) >> 8);
    } else {
        return 0xff000000u | (word >> 8);
    }
}

// One row's samples at the strip's byte offsets, as opaque 0xAARRGGBB pixels:
// three bytes R, G, B each, or one index into the colour table. The first
// `wordColumns` samples may be read as words.
void SampleRow(const uchar* row, const int* columnBytes, int count, int wordColumns,
               const QRgb* colorTable, QRgb* target) {
    if (colorTable != nullptr) {
        for (int x = 0; x < count; ++x) {
            target[x] = colorTable[row[columnBytes[x]]];
        }
        return;
    }
    for (int x = 0; x < wordColumns; ++x) {
        target[x] = OpaqueRgbWord(row + columnBytes[x]);
    }
    for (int x = wordColumns; x < count; ++x) {
        const uchar* pixel = row + columnBytes[x];
        target[x] = qRgb(pixel[0], pixel[1], pixel[2]);
    }
}

// The leading columns whose sample can be read as a word inside a row of `rowBytes`.
int WordColumns(const int* columnBytes, int count, qsizetype rowBytes) {
    while (count > 0 && columnBytes[count - 1] + 4 > rowBytes) {
        --count;
    }
    return count;
}

// Samples the part `area` (device pixels) of the output rectangle `output`
// into a 32-bit image whose pixels are the device's.
void SampleInto(const QImage& bitmap, const QRect& output, const QRect& area, QImage& device) {
    const uchar* bitmapBits = bitmap.constBits();
    const qsizetype bitmapStride = bitmap.bytesPerLine();
    const bool indexed = bitmap.format() == QImage::Format_Indexed8;
    // Every one of the 256 indices has an entry, so no stray index reads past the table.
    QList<QRgb> colorTable = bitmap.colorTable();
    colorTable.resize(indexed ? 256 : 0, qRgb(0, 0, 0));
    const int bytesPerPixel = indexed ? 1 : 3;
    uchar* deviceBits = device.bits();
    const qsizetype deviceStride = device.bytesPerLine();
    int columnBytes[kStripColumns];
    for (int stripLeft = area.left(); stripLeft <= area.right(); stripLeft += kStripColumns) {
        const int count = std::min(kStripColumns, area.right() + 1 - stripLeft);
        SourceIndices column(stripLeft - output.left(), output.width(), bitmap.width());
        for (int x = 0; x < count; ++x, column.Next()) {
            columnBytes[x] = bytesPerPixel * column.Index();
        }
        const int wordColumns = WordColumns(columnBytes, count, bitmapStride);
        SourceIndices rows(area.top() - output.top(), output.height(), bitmap.height());
        int previousRow = -1;
        const QRgb* previousTarget = nullptr;
        for (int y = area.top(); y <= area.bottom(); ++y, rows.Next()) {
            const int row = rows.Index();
            auto* target = reinterpret_cast<QRgb*>(deviceBits + deviceStride * y) + stripLeft;
            // An enlarged picture repeats its rows: the samples are the row above's.
            if (row == previousRow) {
                std::memcpy(target, previousTarget, count * sizeof(QRgb));
            } else {
                SampleRow(bitmapBits + bitmapStride * row, columnBytes, count, wordColumns,
                          indexed ? colorTable.constData() : nullptr, target);
                previousRow = row;
            }
            previousTarget = target;
        }
    }
}

bool TakesOpaqueRgbWords(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The raster image the painter writes to, when plain pixel stores there are
// what drawing an opaque image would do; null otherwise.
QImage* DirectTarget(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() != 1.0 ||
        (painter.compositionMode() != QPainter::CompositionMode_SourceOver &&
         painter.compositionMode() != QPainter::CompositionMode_Source)) {
        return nullptr;
    }
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied by the first write, away from the painter's pixels.
    if (!TakesOpaqueRgbWords(image->format()) || !image->isDetached()) {
        return nullptr;
    }
    return image;
}

// The device pixels whose centres fall inside the logical rectangle.
QRect DevicePixels(const QTransform& toDevice, const QRect& target) {
    const QRectF mapped = toDevice.mapRect(QRectF(target));
    const QPoint topLeft(qRound(mapped.left()), qRound(mapped.top()));
    const QPoint bottomRight(qRound(mapped.right()), qRound(mapped.bottom()));
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

// Through a temporary image of the device pixels, drawn unscaled, for the
// devices and painter states the direct path leaves alone.
void DrawThroughImage(QPainter& painter, const QImage& bitmap, const QRect& output) {
    const QImage samples = NearestSamples(bitmap, output.size());
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    // Undoes the scale and offset between the painter's coordinates and the device's.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.drawImage(output.topLeft(), samples);
    painter.restore();
}

// Under rotation or shear there are no device pixels to sample for: Qt's own
// drawing maps samples taken at the device pixel ratio.
void DrawTransformed(QPainter& painter, const QImage& bitmap, const QRect& target) {
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    QImage samples = NearestSamples(
        bitmap, QSize(qRound(target.width() * ratio), qRound(target.height() * ratio)));
    samples.setDevicePixelRatio(ratio);
    painter.drawImage(target, samples);
}

bool IsSampledFormat(QImage::Format format) {
    return format == QImage::Format_RGB888 || format == QImage::Format_Indexed8;
}

} // namespace

void DrawNearestSamples(QPainter& painter, const QImage& bitmap, const QRect& target) {
    Q_ASSERT(IsSampledFormat(bitmap.format()));
    if (bitmap.isNull() || target.isEmpty()) {
        return;
    }
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) {
        DrawTransformed(painter, bitmap, target);
        return;
    }
    const QRect output = DevicePixels(toDevice, target);
    if (output.isEmpty()) {
        return;
    }
    QImage* device = DirectTarget(painter);
    if (device == nullptr) {
        DrawThroughImage(painter, bitmap, output);
        return;
    }
    // The region being painted, in device pixels; empty means all of the device.
    const QRegion painted = painter.paintEngine()->systemClip();
    const QRect visible = output & device->rect();
    if (painted.isEmpty()) {
        SampleInto(bitmap, output, visible, *device);
        return;
    }
    for (const QRect& area : painted& visible) {
        SampleInto(bitmap, output, area, *device);
    }
}

QImage NearestSamples(const QImage& bitmap, QSize size) {
    Q_ASSERT(IsSampledFormat(bitmap.format()));
    QImage sampled(size, QImage::Format_RGB32);
    if (sampled.isNull() || bitmap.isNull()) {
        return sampled;
    }
    SampleInto(bitmap, sampled.rect(), sampled.rect(), sampled);
    return sampled;
}
