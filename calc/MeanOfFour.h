#pragma once

#include <cstdint>

// The mean of four integers whose sum is taken in 32-bit two's complement with
// wrap-around, as the machine adds them; only the division is in floating point.
double MeanOfFour(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
