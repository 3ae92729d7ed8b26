// Built into the program, so the plugin's moc code has to know it is static.
#define QT_STATICPLUGIN
#include "platform/XcbPalettePlugin.h"

#ifndef _WIN32

#include "platform/XcbPaletteIntegration.h"

#include <QtGui/qpa/qplatformintegrationfactory_p.h>
#include <qpa/qplatformintegrationplugin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <xcb/xcb.h>

namespace {
// SelectIfScreenNeedsIt writes this key to the environment and create() compares with it. The
// plugin's JSON metadata must list the same key, or Qt will not find the plugin.
constexpr const char* PaletteKey = "xcb-palette";
constexpr int PaletteDepthLimit = 8;

// Ties the wrapper to Qt's plugin lookup: when the platform name is PaletteKey, Qt calls create(),
// which has Qt build its usual xcb integration and wraps that.
class PaletteIntegrationPlugin : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "XcbPalettePlugin.json")
public:
    QPlatformIntegration* create(const QString& key, const QStringList& parameters, int& argc,
                                 char** argv) override {
        if (key.compare(QLatin1String(PaletteKey), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        QPlatformIntegration* xcb =
            QPlatformIntegrationFactory::create(QStringLiteral("xcb"), parameters, argc, argv);
        // Null tells Qt that no integration could be made; the wrapper's constructor would
        // dereference it. Otherwise the wrapper owns `xcb`.
        return xcb == nullptr ? nullptr : new XcbPaletteIntegration(xcb);
    }
};

// Qt picks X11 when asked to, or by default when no Wayland display is set.
bool WillUseX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') {
        // Only the exact text counts, so a value with parameters or a list of platforms gives
        // false.
        return std::string_view(platform) == "xcb";
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland == nullptr || *wayland == '\0';
}

// The screen names its root visual only by id, so the visuals of each depth are searched for it.
// The result points into the connection's setup data and must not be used after the disconnect.
const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem != 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

// Pixels can take more room than their depth: a server may store depth 4 in 8 bits. A depth
// without a listed format gives 0, which KindOf turns into CannotPaint.
int BitsPerPixel(const xcb_setup_t& setup, int depth) {
    for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data->bits_per_pixel;
        }
    }
    return 0;
}

enum class ScreenKind { QtPaints, NeedsPalette, CannotPaint };

// Qt paints every deeper screen itself, and an 8-bit grey ramp too.
ScreenKind KindOf(const xcb_setup_t& setup, const xcb_screen_t& screen) {
    if (screen.root_depth > PaletteDepthLimit) {
        return ScreenKind::QtPaints;
    }
    const xcb_visualtype_t* visual = RootVisual(screen);
    if (screen.root_depth == 8 && visual != nullptr &&
        visual->_class == XCB_VISUAL_CLASS_GRAY_SCALE) {
        return ScreenKind::QtPaints;
    }
    // Depth 4 or 8 stored in 8 bits gives NeedsPalette, while depth 1 stored in 1 bit gives
    // CannotPaint.
    return BitsPerPixel(setup, screen.root_depth) == 8 ? ScreenKind::NeedsPalette
                                                       : ScreenKind::CannotPaint;
}
} // namespace

// Looks at the screen over a short connection of its own, as Qt has none yet, and passes the
// choice on through the environment, which Qt reads when the application object is constructed.
void XcbPalettePlugin::SelectIfScreenNeedsIt() {
    if (!WillUseX11()) {
        return;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect does not return null on failure; the error shows only here, and even a failed
    // connection has to be released with xcb_disconnect.
    if (xcb_connection_has_error(connection) != 0) {
        // Qt reports a display it cannot open in its own words.
        xcb_disconnect(connection);
        return;
    }
    const xcb_setup_t& setup = *xcb_get_setup(connection);
    auto screens = xcb_setup_roots_iterator(&setup);
    // For display ":0.1" screenNumber is 1, so the iterator moves on once.
    for (int i = 0; i < screenNumber && screens.rem != 0; ++i) {
        xcb_screen_next(&screens);
    }
    // Kind and depth are copied out before the disconnect, which frees the data `screens` points
    // into. If the screen is not listed, QtPaints leaves the environment alone.
    const ScreenKind kind = screens.rem != 0 ? KindOf(setup, *screens.data) : ScreenKind::QtPaints;
    const int depth = screens.rem != 0 ? screens.data->root_depth : 0;
    xcb_disconnect(connection);
    if (kind == ScreenKind::NeedsPalette) {
        // The 1 lets this replace a value already set, such as "xcb".
        setenv("QT_QPA_PLATFORM", PaletteKey, 1);
    } else if (kind == ScreenKind::CannotPaint) {
        std::fprintf(stderr, "This X screen's %d-bit pixel layout cannot be drawn on.\n", depth);
        std::exit(1);
    }
}

Q_IMPORT_PLUGIN(PaletteIntegrationPlugin)

#include "XcbPalettePlugin.moc"

#endif
