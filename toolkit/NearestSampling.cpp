#include "toolkit/NearestSampling.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MEAN_GATHER_SAMPLES 1
#endif

namespace {

// The source index under the centre of output index i of n, for a source of m.
int SourceIndex(int i, int n, int m) {
    return static_cast<int>((2LL * i + 1) * m / (2LL * n));
}

// The opaque 0xAARRGGBB colour of the R, G, B bytes at `pixel`, read with one
// load of four bytes (the fourth belongs to the next pixel or the row's end).
QRgb OpaqueRgb(const uchar* pixel) {
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        return 0xff000000u | (__builtin_bswap32(word) >> 8);
    } else {
        return 0xff000000u | (word >> 8);
    }
}

// One output row: the pixels at `columnBytes` of the bitmap row `source`,
// each read as one word (its row goes on for a byte after it).
void SampleWords(const uchar* source, const int* columnBytes, QRgb* target, int count) {
    for (int x = 0; x < count; ++x) {
        target[x] = OpaqueRgb(source + columnBytes[x]);
    }
}

#ifdef MEAN_GATHER_SAMPLES
// The same, eight pixels to one gathering load where the processor has one.
__attribute__((target("avx2"))) void GatherWords(const uchar* source, const int* columnBytes,
                                                 QRgb* target, int count) {
    // Bytes R, G, B, next of each word to B, G, R, 0xff.
    const __m256i toArgb = _mm256_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1,
                                            2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i offsets =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columnBytes + x));
        // Gathered over a fresh register, not over the last result (which the
        // compiler would pick, all lanes being loaded): no wait on the previous eight.
        __m256i words = _mm256_setzero_si256();
        asm volatile("" : "+x"(words));
        words = _mm256_mask_i32gather_epi32(words, reinterpret_cast<const int*>(source), offsets,
                                            _mm256_set1_epi32(-1), 1);
        const __m256i pixels = _mm256_or_si256(_mm256_shuffle_epi8(words, toArgb), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), pixels);
    }
    SampleWords(source, columnBytes + x, target + x, count - x);
}
#endif

// Asks for the cache lines the samples of a row will read, every `step`th
// column (as many columns as share a line), so that they arrive while the row
// before is being sampled.
void PrefetchSamples(const uchar* source, const int* columnBytes, int count, int step) {
    for (int x = 0; x < count; x += step) {
        __builtin_prefetch(source + columnBytes[x]);
    }
}

// The columns whose samples take up about one cache line of a bitmap row.
int ColumnsPerLine(const int* columnBytes, int count) {
    constexpr int LineBytes = 64;
    if (count < 2) {
        return 1;
    }
    const int span = columnBytes[count - 1] - columnBytes[0];
    return std::max(1, LineBytes * (count - 1) / std::max(1, span));
}

using RowSampler = void (*)(const uchar*, const int*, QRgb*, int);

RowSampler WordSampler() {
#ifdef MEAN_GATHER_SAMPLES
    static const RowSampler sampler = __builtin_cpu_supports("avx2") ? GatherWords : SampleWords;
    return sampler;
#else
    return SampleWords;
#endif
}

// Columns are sampled in strips of this many, their byte offsets into a bitmap
// row worked out once per strip and kept on the stack.
constexpr int StripColumns = 512;

// Samples the part `area` (device pixels) of the output rectangle `output`
// into a 32-bit image whose pixels are the device's.
void SampleInto(const QImage& bitmap, const QRect& output, const QRect& area, QImage& device) {
    const uchar* bitmapBits = bitmap.constBits();
    const qsizetype bitmapStride = bitmap.bytesPerLine();
    uchar* deviceBits = device.bits();
    const qsizetype deviceStride = device.bytesPerLine();
    const RowSampler sampleWords = WordSampler();
    int columnBytes[StripColumns];
    for (int stripLeft = area.left(); stripLeft <= area.right(); stripLeft += StripColumns) {
        const int count = std::min(StripColumns, area.right() + 1 - stripLeft);
        for (int x = 0; x < count; ++x) {
            columnBytes[x] =
                3 * SourceIndex(stripLeft + x - output.left(), output.width(), bitmap.width());
        }
        // A pixel whose row goes on for a byte after it is read as one word.
        int wordColumns = count;
        while (wordColumns > 0 && columnBytes[wordColumns - 1] + 4 > bitmapStride) {
            --wordColumns;
        }
        const int prefetchStep = ColumnsPerLine(columnBytes, count);
        int previousRow = -1;
        const QRgb* previousTarget = nullptr;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const int row = SourceIndex(y - output.top(), output.height(), bitmap.height());
            auto* target = reinterpret_cast<QRgb*>(deviceBits + deviceStride * y) + stripLeft;
            // An enlarged picture repeats its rows: the samples are the row above's.
            if (row == previousRow) {
                std::memcpy(target, previousTarget, count * sizeof(QRgb));
                previousTarget = target;
                continue;
            }
            const uchar* source = bitmapBits + bitmapStride * row;
            if (y < area.bottom()) {
                const int nextRow =
                    SourceIndex(y + 1 - output.top(), output.height(), bitmap.height());
                if (nextRow != row) {
                    PrefetchSamples(bitmapBits + bitmapStride * nextRow, columnBytes, count,
                                    prefetchStep);
                }
            }
            sampleWords(source, columnBytes, target, wordColumns);
            for (int x = wordColumns; x < count; ++x) {
                const uchar* pixel = source + columnBytes[x];
                target[x] = qRgb(pixel[0], pixel[1], pixel[2]);
            }
            previousRow = row;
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
