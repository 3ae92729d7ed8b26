#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Platform {

int ScreenLogicalDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 96 : static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

int ScreenColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 24 : screen->depth();
}

} // namespace Platform
