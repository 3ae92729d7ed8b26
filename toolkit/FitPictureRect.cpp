/*
 * Computes where a picture is drawn, relative to the box's top left corner.
 */
#include "toolkit/FitPictureRect.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// trunc toward zero, held inside the 32-bit range so that absurd sizes stay defined.
int TruncToInt(double value) {
    const double cut = std::trunc(value);
    // The negated comparison also catches NaN, whose cast to int would be undefined.
    if (!(cut > std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (cut > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(cut);
}

// Widened so the subtraction cannot overflow; a part larger than the whole gives a negative
// offset.
int HalfDifference(int whole, int part) {
    return static_cast<int>((static_cast<std::int64_t>(whole) - part) / 2);
}
} // namespace

QRect FitPictureRect(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool stretch,
                     bool proportional, bool center) {
    int w = pictureWidth;
    int h = pictureHeight;
    // Without stretch, proportional only shrinks: a picture that already fits keeps its size.
    if (stretch || (proportional && (w > boxWidth || h > boxHeight))) {
        // An empty picture has no aspect ratio, so it takes the box's size instead.
        if (proportional && w > 0 && h > 0) {
            const double aspect = static_cast<double>(w) / h;
            if (w > h) {
                w = boxWidth;
                h = TruncToInt(boxWidth / aspect);
                // Width alone may not fit: 200x100 in a 100x40 box gives 100x50, then 80x40.
                if (h > boxHeight) {
                    h = boxHeight;
                    w = TruncToInt(boxHeight * aspect);
                }
            } else {
                h = boxHeight;
                w = TruncToInt(boxHeight * aspect);
                if (w > boxWidth) {
                    w = boxWidth;
                    h = TruncToInt(boxWidth / aspect);
                }
            }
        } else {
            w = boxWidth;
            h = boxHeight;
        }
    }
    int left = 0;
    int top = 0;
    if (center) {
        left = HalfDifference(boxWidth, w);
        top = HalfDifference(boxHeight, h);
    }
    return QRect(left, top, w, h);
}
