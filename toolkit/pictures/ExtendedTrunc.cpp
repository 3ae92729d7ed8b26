#include "toolkit/pictures/ExtendedTrunc.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64;
constexpr double kTwoPow31 = 2147483648.0;

template <class Real> int ClampTrunc(Real value) {
    const Real cut = std::trunc(value);
    if (!(cut > std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (cut > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(cut);
}

int WithSign(bool negative, std::int64_t magnitude) {
    return ClampTrunc(static_cast<double>(negative ? -magnitude : magnitude));
}

// Half the distance from a whole number m >= 1 down to the next number below it
// that a 64-bit significand holds: the rounding of a value just below m reaches m
// when it lies within this distance.
double HalfGapBelow(double m) {
    int exponent = 0;
    const double fraction = std::frexp(m, &exponent);
    return std::ldexp(1.0, exponent - (fraction == 0.5 ? 66 : 65));
}

// The whole part of the extended rounding of an exact value, from the double
// nearest to it. Up to 2^31 whole numbers lie whole units in the last place of a
// double apart, so the exact value, within half a unit of rounded, has another
// whole part only when rounded is whole and the exact value lies below it; the
// extended rounding then gives rounded back when it lies within the half gap.
// Beyond 2^31 only the clamp matters.
std::int64_t TruncOfRounded(double rounded, bool exactIsBelow, bool withinHalfGap) {
    if (rounded > kTwoPow31) {
        return static_cast<std::int64_t>(kTwoPow31) + 1;
    }
    const double whole = std::floor(rounded);
    if (whole != rounded || !exactIsBelow || withinHalfGap) {
        return static_cast<std::int64_t>(whole);
    }
    return static_cast<std::int64_t>(whole) - 1;
}

} // namespace

namespace ExtendedTrunc {

int Product(int n, double x) {
    if constexpr (kLongDoubleIsExtended) {
        return ClampTrunc(static_cast<long double>(n) * static_cast<long double>(x));
    } else {
        return CorrectedProduct(n, x);
    }
}

int Quotient(int n, double x) {
    if constexpr (kLongDoubleIsExtended) {
        return ClampTrunc(static_cast<long double>(n) / static_cast<long double>(x));
    } else {
        return CorrectedQuotient(n, x);
    }
}

int CorrectedProduct(int n, double x) {
    if (!std::isfinite(x) || x == 0) {
        return ClampTrunc(n * x);
    }
    const double c = std::fabs(static_cast<double>(n));
    const double a = std::fabs(x);
    // p + error is the exact product: fma rounds once, after the exact product.
    const double p = c * a;
    const double error = std::fma(c, a, -p);
    const bool within = error < 0 && -error <= HalfGapBelow(p);
    return WithSign((n < 0) != (x < 0), TruncOfRounded(p, error < 0, within));
}

int CorrectedQuotient(int n, double x) {
    if (!std::isfinite(x) || x == 0) {
        return ClampTrunc(n / x);
    }
    const double c = std::fabs(static_cast<double>(n));
    const double a = std::fabs(x);
    // The remainder of a rounded quotient is exact: c / a = q + remainder / a.
    const double q = c / a;
    const double remainder = std::fma(-q, a, c);
    const bool within = remainder < 0 && -remainder <= HalfGapBelow(q) * a;
    return WithSign((n < 0) != (x < 0), TruncOfRounded(q, remainder < 0, within));
}

} // namespace ExtendedTrunc
