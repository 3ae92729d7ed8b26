#include "calc/MeanOfFour.h"

double MeanOfFour(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    // Unsigned addition wraps by definition; converting back is modular since C++20.
    const std::uint32_t bits = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) +
                               static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(d);
    return static_cast<double>(static_cast<std::int32_t>(bits)) / 4.0;
}
