#pragma once

#include <QImage>
#include <QSize>

class QPainter;
class QRect;

// Colour-on-colour shrinking: every drawn pixel takes the colour of the one
// bitmap pixel under its centre; nothing is averaged. Qt's own scaled drawing
// of a 24-bit bitmap takes a slow general path, and of an 8-bit one with a
// colour table samples other pixels than these, so the samples are taken here.
//
// The samples are taken at the paint device's own pixels, so a device pixel
// ratio of 2 shows the picture as sharp as the screen allows. Where the painter
// draws into a 32-bit raster image with a plain scale and offset, they are
// written straight into it, inside the region being painted: nothing is
// allocated and no shrunken copy outlives the paint.
void DrawNearestSamples(QPainter& painter, const QImage& bitmap, const QRect& target);

// The samples of a Format_RGB888 or Format_Indexed8 bitmap for an output of
// `size`, as a 32-bit image.
QImage NearestSamples(const QImage& bitmap, QSize size);
