#pragma once

#ifndef _WIN32

// Qt's X11 integration cannot paint a colour-mapped screen (its backing store
// finds no image format for one). On such a screen the program runs on its
// own platform plugin instead, which wraps Qt's X11 integration.
namespace XcbColormapSelection {

// Before the application object exists: when the program is about to use an
// X server whose screen is colour-mapped, selects the program's plugin once it
// is known to load into this Qt. A plugin that cannot load, or a screen layout
// neither can draw, ends the program with one line on standard error and the
// exit code 1.
void SelectIfScreenNeedsIt();

} // namespace XcbColormapSelection

#endif
