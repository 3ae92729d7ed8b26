/*
 * Pure rounding arithmetic without state; callers must pass divisors other than zero.
 */
#include "toolkit/description/LayoutScaling.h"

#include <cmath>

namespace LayoutScaling {

int Nearest(double value) {
    return static_cast<int>(std::round(value));
}

int ScaleFontHeight(int designHeight, int screenDpi, int designDpi) {
    return Nearest(static_cast<double>(designHeight) * screenDpi / designDpi);
}

// Scaled by 16/13, x 10 and width 15 give edges 12 and 31, so width 19. Scaling the width alone
// would give 18 and leave a gap before a neighbour starting at 25.
QRect ScaleByEdges(const QRect& designed, int numerator, int denominator) {
    const auto scale = [&](int edge) {
        return Nearest(static_cast<double>(edge) * numerator / denominator);
    };
    const int left = scale(designed.x());
    const int top = scale(designed.y());
    const int right = scale(designed.x() + designed.width());
    const int bottom = scale(designed.y() + designed.height());
    return QRect(left, top, right - left, bottom - top);
}

// Rounds to whole points at each step: 11 pixels at 96 dots per inch are 8 points, 16/13 makes 10,
// which is 13 pixels.
int ScaleOwnFontHeight(int characterHeight, int screenDpi, int numerator, int denominator) {
    const int points = Nearest(static_cast<double>(characterHeight) * 72 / screenDpi);
    const int scaledPoints = Nearest(static_cast<double>(points) * numerator / denominator);
    return Nearest(static_cast<double>(scaledPoints) * screenDpi / 72);
}

} // namespace LayoutScaling
