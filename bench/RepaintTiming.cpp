/*
 * Times 300 synchronous repaints one by one and returns their median, so a few slow ones barely
 * move the result.
 */
#include "bench/RepaintTiming.h"

#include "bench/MonotonicClock.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr int kRepaints = 300;
}

double MedianRepaintMilliseconds(QWidget& widget) {
    std::vector<std::int64_t> times;
    times.reserve(kRepaints);
    for (int i = 0; i < kRepaints; ++i) {
        const std::int64_t start = MonotonicNanoseconds();
        widget.repaint();
        times.push_back(MonotonicNanoseconds() - start);
    }
    // Only the middle element has to be in place, so a full sort is spared; index 150 is the upper
    // of the two middle times.
    std::nth_element(times.begin(), times.begin() + kRepaints / 2, times.end());
    return times[kRepaints / 2] / 1e6;
}
