#include "platform/XcbColormapSelection.h"

#ifndef _WIN32

#include "platform/Platform.h"

#include <QtGlobal>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <string_view>

#include <xcb/xcb.h>

namespace {

// Qt picks X11 when asked to, or by default when no Wayland display is set.
bool WillUseX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') {
        return std::string_view(platform) == "xcb";
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland == nullptr || *wayland == '\0';
}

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

int BitsPerPixel(const xcb_setup_t& setup, int depth) {
    for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data->bits_per_pixel;
        }
    }
    return 0;
}

enum class ScreenKind { QtPaints, ColourMapped, CannotPaint };

// Qt paints every deeper screen itself, and an 8-bit grey ramp too.
ScreenKind KindOf(const xcb_setup_t& setup, const xcb_screen_t& screen) {
    if (screen.root_depth > Platform::kColourMappedDepthLimit) {
        return ScreenKind::QtPaints;
    }
    const xcb_visualtype_t* visual = RootVisual(screen);
    if (screen.root_depth == 8 && visual != nullptr &&
        visual->_class == XCB_VISUAL_CLASS_GRAY_SCALE) {
        return ScreenKind::QtPaints;
    }
    return BitsPerPixel(setup, screen.root_depth) == 8 ? ScreenKind::ColourMapped
                                                       : ScreenKind::CannotPaint;
}

struct Screen {
    ScreenKind kind = ScreenKind::QtPaints;
    int depth = 0;
};

// The screen the program is about to open; Qt reports a display it cannot open
// in its own words, so that counts as one Qt paints.
Screen ScreenToOpen() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    Screen screen;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_setup_t& setup = *xcb_get_setup(connection);
        auto screens = xcb_setup_roots_iterator(&setup);
        for (int i = 0; i < screenNumber && screens.rem != 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem != 0) {
            screen = {KindOf(setup, *screens.data), screens.data->root_depth};
        }
    }
    xcb_disconnect(connection);
    return screen;
}

Platform::StartFailure PluginFailure(const std::string& reason) {
    return {"mean: " + reason};
}

// Loads the plugin through the program's library path (the build folder, or
// the program's library folder once installed), checks it was built for this
// Qt, and points Qt at the folder it lies in. The plugin stays loaded: Qt's own
// load then takes the same copy.
std::optional<Platform::StartFailure> SelectPlugin() {
    const std::string name = MEAN_XCB_COLORMAP_PLUGIN;
    void* plugin = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
        return PluginFailure("this X screen is colour-mapped, and the program's plugin for it "
                             "cannot be loaded (" +
                             std::string(dlerror()) + ")");
    }
    using BuiltFor = const char* (*)();
    const auto builtFor = reinterpret_cast<BuiltFor>(dlsym(plugin, "MeanXcbColormapBuiltForQt"));
    if (builtFor == nullptr || std::strcmp(builtFor(), qVersion()) != 0) {
        return PluginFailure("this X screen is colour-mapped, and the program's plugin for it (" +
                             name + ") was built for Qt " +
                             (builtFor != nullptr ? builtFor() : "unknown") + ", not for this Qt " +
                             qVersion());
    }
    char folder[PATH_MAX] = {};
    if (dlinfo(plugin, RTLD_DI_ORIGIN, folder) != 0) {
        return PluginFailure("the folder of " + name + " is unknown (" + std::string(dlerror()) +
                             ")");
    }
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", folder, 1);
    setenv("QT_QPA_PLATFORM", MEAN_XCB_COLORMAP_KEY, 1);
    return std::nullopt;
}

} // namespace

std::optional<Platform::StartFailure> XcbColormapSelection::SelectPluginIfScreenNeedsIt() {
    if (!WillUseX11()) {
        return std::nullopt;
    }
    const Screen screen = ScreenToOpen();
    switch (screen.kind) {
    case ScreenKind::QtPaints:
        return std::nullopt;
    case ScreenKind::ColourMapped:
        return SelectPlugin();
    case ScreenKind::CannotPaint:
        return Platform::StartFailure{"This X screen's " + std::to_string(screen.depth) +
                                      "-bit pixel layout cannot be drawn on."};
    }
    return std::nullopt;
}

#endif
