#include "toolkit/pictures/FitPictureRect.h"

#include "toolkit/pictures/ExtendedTrunc.h"

#include <cstdint>

namespace {
int HalfDifference(int whole, int part) {
    return static_cast<int>((static_cast<std::int64_t>(whole) - part) / 2);
}
} // namespace

QRect FitPictureRect(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool stretch,
                     bool proportional, bool center) {
    int w = pictureWidth;
    int h = pictureHeight;
    if (stretch || (proportional && (w > boxWidth || h > boxHeight))) {
        if (proportional && w > 0 && h > 0) {
            // The ratio is held as a double; the products and quotients are rounded
            // in extended precision, which decides sides whose exact value lies
            // just below a whole number (153 x 2/3 gives 101, not 102).
            const double aspect = static_cast<double>(w) / h;
            if (w > h) {
                w = boxWidth;
                h = ExtendedTrunc::Quotient(boxWidth, aspect);
                if (h > boxHeight) {
                    h = boxHeight;
                    w = ExtendedTrunc::Product(boxHeight, aspect);
                }
            } else {
                h = boxHeight;
                w = ExtendedTrunc::Product(boxHeight, aspect);
                if (w > boxWidth) {
                    w = boxWidth;
                    h = ExtendedTrunc::Quotient(boxWidth, aspect);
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
