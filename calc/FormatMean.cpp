/*
 * Turns a double into text by way of its decimal digits. Zero, NaN and the infinities are answered
 * first, because the digit step needs a finite, non-zero magnitude. The rest is reduced to at most
 * 15 digits and an exponent, and the exponent then chooses the fixed or the scientific layout. The
 * sign is written separately, ahead of either.
 */
#include "calc/FormatMean.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Significant digits d1...dn without trailing zeros, and E with |value| = 0.d1...dn x 10^E.
struct DecimalDigits {
    // For example, 12.5 is held as "125" with exponent 2, and 0.001 as "1" with exponent -2.
    std::string digits;
    int exponent = 0;
};

// Rounds to 18 digits first (to_chars rounds correctly), then to 15 with carry.
// The two steps are deliberate: they decide the last digit differently from one
// rounding straight to 15 digits.
DecimalDigits SignificantDigits(double magnitude) {
    // The longest result takes 24 characters: 18 digits, the point and an exponent such as
    // "e-308".
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string_view text(buffer, result.ptr - buffer); // "d.ddddddddddddddddde+XX"

    std::string digits;
    digits.push_back(text[0]);
    digits.append(text.substr(2, 17));

    const std::string_view exponentText = text.substr(text.find('e') + 1);
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // Moving the point ahead of the first digit raises the exponent by one: 1.25 x 10^1 is 0.125 x
    // 10^2.
    exponent += 1;

    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        int i = 14;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i < 0) {
            // All 15 digits were nines, so the carry leaves a single 1 and moves the value up one
            // power of ten.
            digits.assign(1, '1');
            exponent += 1;
        } else {
            ++digits[i];
        }
    }
    // The first digit is never zero here, so at least one digit remains.
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

void AppendAscii(std::u16string& out, std::string_view ascii) {
    out.append(ascii.begin(), ascii.end());
}

// The exponent places the point: "125" gives 12.5 with exponent 2, 12500 with 5 and 0.0125 with
// -1.
void AppendFixed(std::u16string& out, const DecimalDigits& d, std::u16string_view separator) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= 1) {
        const std::string_view digits = d.digits;
        AppendAscii(out, digits.substr(0, std::min(n, d.exponent)));
        if (n < d.exponent) {
            out.append(d.exponent - n, u'0');
        } else if (n > d.exponent) {
            out.append(separator);
            AppendAscii(out, digits.substr(d.exponent));
        }
        return;
    }
    out.push_back(u'0');
    out.append(separator);
    out.append(-d.exponent, u'0');
    AppendAscii(out, d.digits);
}

// The point moves behind the first digit, so the printed exponent is one less: "125" with exponent
// 17 gives 1.25E16.
void AppendScientific(std::u16string& out, const DecimalDigits& d, std::u16string_view separator) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        out.append(separator);
        AppendAscii(out, std::string_view(d.digits).substr(1));
    }
    out.push_back(u'E');
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d.exponent - 1);
    AppendAscii(out, std::string_view(buffer, result.ptr - buffer));
}

} // namespace

std::u16string FormatMean(double value, std::u16string_view decimalSeparator) {
    // Negative zero compares equal too, so it prints without a sign.
    if (value == 0) {
        return u"0";
    }
    if (std::isnan(value)) {
        return u"NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? u"-INF" : u"INF";
    }
    const DecimalDigits d = SignificantDigits(std::fabs(value));
    std::u16string text;
    if (std::signbit(value)) {
        text.push_back(u'-');
    }
    // Tested after rounding: 999999999999999.9 rounds up to exponent 16 and is written as 1E15.
    if (d.exponent >= -3 && d.exponent <= 15) {
        AppendFixed(text, d, decimalSeparator);
    } else {
        AppendScientific(text, d, decimalSeparator);
    }
    return text;
}
