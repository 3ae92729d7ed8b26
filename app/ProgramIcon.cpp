#include "app/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <cstdint>

namespace {
constexpr int IconSize = 32;
}

// Made at build time from assets/mean.ico: ARGB words, top row first.
extern const std::uint32_t ProgramIconPixels[IconSize * IconSize];

QIcon ProgramIcon() {
    const QImage image(reinterpret_cast<const uchar*>(ProgramIconPixels), IconSize, IconSize,
                       IconSize * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}
