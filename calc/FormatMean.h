#pragma once

#include <string>
#include <string_view>

// The general number format: at most 15 significant digits, fixed notation for
// magnitudes from 0.001 up to below 1E15, scientific beyond, no grouping, no "+".
// The separator is one character, which may take two UTF-16 units. Infinities
// and NaN, which no mean can be, give "INF", "-INF" and "NAN".
std::u16string FormatMean(double value, std::u16string_view decimalSeparator);
