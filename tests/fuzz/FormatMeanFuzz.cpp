// FormatMean of any double with any of the separators a locale can give: a text
// of the general format's characters only, with at most 15 significant digits,
// fixed notation exactly from 0.0001 up to below 1E15, that reads back as the
// value to 15 digits and formats again to itself; "INF", "-INF" and "NAN" for
// the values that are not finite.
#include "calc/FormatMean.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

const std::u16string_view kSeparators[] = {u".", u",", u"\u066B", u"\U0001D7CE"};

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// The text with the separator written as '.', or empty when anything but the
// format's characters appears.
std::string AsPlainNumber(std::u16string_view text, std::u16string_view separator) {
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, separator.size()) == separator) {
            plain.push_back('.');
            i += separator.size();
            continue;
        }
        const char16_t unit = text[i++];
        if (!((unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'E')) {
            return {};
        }
        plain.push_back(static_cast<char>(unit));
    }
    return plain;
}

int SignificantDigits(std::string_view mantissa) {
    std::string digits;
    for (const char c : mantissa) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : static_cast<int>(digits.size() - first);
}

void CheckFinite(double value, std::u16string_view separator, const std::u16string& text) {
    Check(text.size() <= 23);
    const std::string plain = AsPlainNumber(text, separator);
    Check(!plain.empty());
    if (value == 0) {
        Check(plain == "0");
        return;
    }
    Check((plain[0] == '-') == std::signbit(value));
    const std::size_t e = plain.find('E');
    const std::string_view mantissa = std::string_view(plain).substr(0, e);
    Check(SignificantDigits(mantissa) >= 1 && SignificantDigits(mantissa) <= 15);
    // No trailing zeros after the separator, and the separator only with digits after it.
    if (mantissa.find('.') != std::string_view::npos) {
        Check(mantissa.back() != '0' && mantissa.back() != '.');
    }

    double back = 0;
    const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), back);
    Check(parsed.ptr == plain.data() + plain.size());
    if (parsed.ec == std::errc::result_out_of_range || !std::isnormal(value)) {
        return; // beyond the largest double or among the subnormals: no read-back.
    }
    Check(parsed.ec == std::errc());
    Check(std::fabs(back - value) <= 6e-15 * std::fabs(value));
    const double magnitude = std::fabs(back);
    Check((e != std::string::npos) == (magnitude >= 1e15 || magnitude < 0.0001));
    Check(FormatMean(back, separator) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::u16string_view separator =
        kSeparators[size > sizeof value ? data[sizeof value] % std::size(kSeparators) : 0];

    const std::u16string text = FormatMean(value, separator);
    if (std::isnan(value)) {
        Check(text == u"NAN");
    } else if (std::isinf(value)) {
        Check(text == (value < 0 ? u"-INF" : u"INF"));
    } else {
        CheckFinite(value, separator, text);
    }
    return 0;
}
