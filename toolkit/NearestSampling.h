#pragma once

#include <QImage>
#include <QSize>

// Colour-on-colour shrinking: every output pixel takes the colour of the one
// bitmap pixel under its centre; nothing is averaged. Qt's own scaled drawing
// of a 24-bit bitmap takes a slow general path, so the samples are taken here
// into a 32-bit image that is drawn unscaled and then dropped (no copy is kept).
QImage NearestSamples(const QImage& bitmap, QSize size);
