#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringView>
#include <cmath>

namespace Platform {

namespace {

// The factor QT_SCREEN_SCALE_FACTORS gives `screen` ("2", "1;2" by screen
// order, or "NAME=2;..." by name), 1 when it gives none. The setting is read
// as Qt reads it.
double ScreenScaleFactorSetting(const QScreen& screen) {
    const QString setting = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    const qsizetype index = QGuiApplication::screens().indexOf(const_cast<QScreen*>(&screen));
    double factor = 1.0;
    qsizetype position = 0;
    for (const QStringView entry : QStringView(setting).split(u';')) {
        const qsizetype equals = entry.lastIndexOf(u'=');
        bool valid = false;
        const double value = entry.mid(equals + 1).toDouble(&valid);
        if (!valid || value <= 0) {
            continue; // Qt skips such an entry, and it takes no screen's place
        }
        if (equals < 0 ? position == index : entry.left(equals) == screen.name()) {
            factor = value;
        }
        ++position;
    }
    return factor;
}

} // namespace

int ScreenLogicalDpiY() {
    // With Qt's own scaling off, QScreen divides the windowing system's
    // resolution by the screen's QT_SCREEN_SCALE_FACTORS factor, and Qt then
    // enlarges the window by it: the layout would shrink only to be enlarged
    // again. QT_SCALE_FACTOR and a Wayland output's scale divide nothing.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 96;
    }
    return static_cast<int>(
        std::lround(screen->logicalDotsPerInchY() * ScreenScaleFactorSetting(*screen)));
}

int ScreenColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 24 : screen->depth();
}

} // namespace Platform
