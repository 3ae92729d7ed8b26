#include "toolkit/NearestSampling.h"

#include <vector>

namespace {

// The source index under the centre of output index i of n, for a source of m.
int SourceIndex(int i, int n, int m) {
    return static_cast<int>((2LL * i + 1) * m / (2LL * n));
}

} // namespace

QImage NearestSamples(const QImage& bitmap, QSize size) {
    Q_ASSERT(bitmap.format() == QImage::Format_RGB888);
    QImage sampled(size, QImage::Format_RGB32);
    if (sampled.isNull() || bitmap.isNull()) {
        return sampled;
    }
    std::vector<int> columnBytes(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x) {
        columnBytes[static_cast<std::size_t>(x)] = 3 * SourceIndex(x, size.width(), bitmap.width());
    }
    for (int y = 0; y < size.height(); ++y) {
        const uchar* source = bitmap.constScanLine(SourceIndex(y, size.height(), bitmap.height()));
        auto* target = reinterpret_cast<QRgb*>(sampled.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uchar* pixel = source + columnBytes[static_cast<std::size_t>(x)];
            target[x] = qRgb(pixel[0], pixel[1], pixel[2]);
        }
    }
    return sampled;
}
