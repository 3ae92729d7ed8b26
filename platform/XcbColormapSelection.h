#pragma once

#ifndef _WIN32

#include "platform/Platform.h"

#include <optional>

// Qt's X11 integration cannot paint a colour-mapped screen (its backing store
// finds no image format for one). On such a screen the program runs on its
// own platform plugin instead, which wraps Qt's X11 integration.
namespace XcbColormapSelection {

// Before the application object exists: when the program is about to use an
// X server whose screen is colour-mapped, selects the program's plugin once it
// is known to load into this Qt. Gives the failure when the plugin cannot load,
// or when the screen's layout is one that neither can draw.
[[nodiscard]] std::optional<Platform::StartFailure> SelectPluginIfScreenNeedsIt();

} // namespace XcbColormapSelection

#endif
