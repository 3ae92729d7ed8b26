#include "toolkit/NearestSampling.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

namespace {

// The source index under the centre of output index i of n, for a source of m:
// (2i + 1) m / 2n, stepped along i without a division per step.
class SourceIndexStep {
public:
    SourceIndexStep(int first, int n, int m)
        : denominator_(2LL * n), stepWhole_(2LL * m / denominator_),
          stepRest_(2LL * m % denominator_) {
        const long long numerator = (2LL * first + 1) * m;
        index_ = numerator / denominator_;
        rest_ = numerator % denominator_;
    }

    int Index() const { return static_cast<int>(index_); }

    void Next() {
        index_ += stepWhole_;
        rest_ += stepRest_;
        if (rest_ >= denominator_) {
            rest_ -= denominator_;
            ++index_;
        }
    }

private:
    long long denominator_;
    long long stepWhole_;
    long long stepRest_;
    long long index_ = 0;
    long long rest_ = 0;
};

// Fills `span` (the output rectangle's columns from `firstColumn` on) from one
// bitmap row of `bitmapWidth` pixels sampled for `outputWidth` columns.
void SampleRow(const uchar* source, int bitmapWidth, int outputWidth, int firstColumn, QRgb* span,
               int count) {
    SourceIndexStep column(firstColumn, outputWidth, bitmapWidth);
    for (int x = 0; x < count; ++x, column.Next()) {
        const uchar* pixel = source + 3 * column.Index();
        span[x] = qRgb(pixel[0], pixel[1], pixel[2]);
    }
}

// Samples the part `area` (device pixels) of the output rectangle `output`
// into a 32-bit image whose pixels are the device's.
void SampleInto(const QImage& bitmap, const QRect& output, const QRect& area, QImage& device) {
    SourceIndexStep row(area.top() - output.top(), output.height(), bitmap.height());
    for (int y = area.top(); y <= area.bottom(); ++y, row.Next()) {
        auto* line = reinterpret_cast<QRgb*>(device.scanLine(y));
        SampleRow(bitmap.constScanLine(row.Index()), bitmap.width(), output.width(),
                  area.left() - output.left(), line + area.left(), area.width());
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

} // namespace

void DrawNearestSamples(QPainter& painter, const QImage& bitmap, const QRect& target) {
    Q_ASSERT(bitmap.format() == QImage::Format_RGB888);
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
    Q_ASSERT(bitmap.format() == QImage::Format_RGB888);
    QImage sampled(size, QImage::Format_RGB32);
    if (sampled.isNull() || bitmap.isNull()) {
        return sampled;
    }
    SampleInto(bitmap, sampled.rect(), sampled.rect(), sampled);
    return sampled;
}
