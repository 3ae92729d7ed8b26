#pragma once

#ifndef _WIN32

// Qt's X11 integration cannot paint a colour-mapped screen of 8 or fewer bits
// per pixel (its backing store finds no image format for one). On such a
// screen the program runs on a wrapped integration that can.
namespace XcbPalettePlugin {

// Before the application object exists: when the program is about to use an
// X server whose screen is colour-mapped at 8 or fewer bits per pixel, selects
// the wrapped integration. A screen layout it cannot draw either ends the
// program with one line on standard error and the exit code 1.
void SelectIfScreenNeedsIt();

} // namespace XcbPalettePlugin

#endif
