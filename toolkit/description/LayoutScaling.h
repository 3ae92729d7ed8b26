#pragma once

#include <QRect>

// The arithmetic of adapting a layout made for one resolution and line height
// to another. "Nearest" rounds halves away from zero.
namespace LayoutScaling {

int Nearest(double value);

// The window font's character height at the screen's resolution.
int ScaleFontHeight(int designHeight, int screenDpi, int designDpi);

// Rescales a control through its edges, so neighbours stay adjacent.
QRect ScaleByEdges(const QRect& designed, int numerator, int denominator);

// An own font rescaled by points: returns the new character height.
int ScaleOwnFontHeight(int characterHeight, int screenDpi, int numerator, int denominator);

} // namespace LayoutScaling
