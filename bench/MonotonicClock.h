#pragma once

#include <cstdint>
#include <time.h>

// One clock for every process of a run, so that a child's moment can be set
// against the moment its parent started it.
inline std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
