#include "bench/RepaintTiming.h"

#include "bench/MonotonicClock.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr int Repaints = 300;
}

double MedianRepaintMilliseconds(QWidget& widget) {
    std::vector<std::int64_t> times;
    times.reserve(Repaints);
    for (int i = 0; i < Repaints; ++i) {
        const std::int64_t start = MonotonicNanoseconds();
        widget.repaint();
        times.push_back(MonotonicNanoseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + Repaints / 2, times.end());
    return times[Repaints / 2] / 1e6;
}
