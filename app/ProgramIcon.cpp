#include "app/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <cstdint>

namespace {
constexpr int kIconSize = 32;
}

// Made at build time from assets/mean.ico: ARGB words, top row first.
extern const std::uint32_t ProgramIconPixels[kIconSize * kIconSize];

QIcon ProgramIcon() {
    const QImage image(reinterpret_cast<const uchar*>(ProgramIconPixels), kIconSize, kIconSize,
                       kIconSize * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}
