#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <qpa/qplatformscreen.h>

namespace Platform {

int ScreenLogicalDpiY() {
    // Asked of the windowing system's screen: with Qt's own scaling off, QScreen
    // divides the resolution by the factor QT_SCREEN_SCALE_FACTORS sets, and Qt
    // then enlarges the window by that factor, so the layout would shrink only
    // to be enlarged again. QT_FONT_DPI still stands in for the system's value,
    // as it does in QScreen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->handle() == nullptr) {
        return 96;
    }
    const QDpi dpi = QPlatformScreen::overrideDpi(screen->handle()->logicalDpi());
    return static_cast<int>(std::lround(dpi.second));
}

int ScreenColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 24 : screen->depth();
}

} // namespace Platform
