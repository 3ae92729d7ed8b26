/*
 * Reads a text as a signed 32-bit integer. ParseNumber strips leading spaces and the sign, chooses
 * the base from the prefix and lets a scanner build an unsigned magnitude. A failure travels up as
 * an empty optional, and ParseInteger alone turns it into an exception, quoting the text as it was
 * given.
 */
#include "calc/ParseInteger.h"

#include "calc/EConvertError.h"

#include <optional>
#include <string>

namespace {

[[noreturn]] void RefuseText(std::u16string_view text) {
    std::u16string message = u"'";
    message.append(text);
    message.append(u"' is not a valid integer value");
    throw EConvertError(std::move(message));
}

std::optional<std::uint32_t> DecimalDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    return std::nullopt;
}

std::optional<std::uint32_t> HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return std::nullopt;
}

bool IsHexMarker(char16_t c) {
    return c == u'$' || c == u'x' || c == u'X';
}

// Magnitudes are kept unsigned so that neither the scan nor the sign can overflow.
std::optional<std::uint32_t> ScanHexadecimal(std::u16string_view digits) {
    // A bare marker such as "$" has no digits and is refused rather than read as zero.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char16_t c : digits) {
        const auto digit = HexDigitValue(c);
        // Above this limit, multiplying by 16 would push bits out of the top. Leading zeros cost
        // nothing, so the length itself is not limited.
        if (!digit || value > 0x0FFFFFFFu) {
            return std::nullopt;
        }
        value = value * 16 + *digit;
    }
    return value;
}

std::optional<std::uint32_t> ScanDecimal(std::u16string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char16_t c : digits) {
        const auto digit = DecimalDigitValue(c);
        // From 214748364 the next step reaches at most 2147483649, which still fits in 32 unsigned
        // bits. ParseNumber applies the exact limit, which depends on the sign.
        if (!digit || value > 214748364u) {
            return std::nullopt;
        }
        value = value * 10 + *digit;
    }
    return value;
}

std::optional<std::int32_t> ParseNumber(std::u16string_view text) {
    std::size_t pos = 0;
    // Only leading spaces are skipped; a tab, a space after the sign or a trailing space reaches
    // the scanner and is refused.
    while (pos < text.size() && text[pos] == u' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    const std::u16string_view number = text.substr(pos);

    std::optional<std::u16string_view> hexDigits;
    // One marker character is enough: "$1F", "x1F" and "0x1F" all give 31.
    if (!number.empty() && IsHexMarker(number[0])) {
        hexDigits = number.substr(1);
    } else if (number.size() >= 2 && number[0] == u'0' &&
               (number[1] == u'x' || number[1] == u'X')) {
        hexDigits = number.substr(2);
    }

    if (hexDigits) {
        // Any 32-bit pattern is accepted, with no signed range check: "$FFFFFFFF" gives -1 and
        // "-$FFFFFFFF" gives 1.
        const auto bits = ScanHexadecimal(*hexDigits);
        if (!bits) {
            return std::nullopt;
        }
        // The 32 bits are the two's-complement pattern; "-" negates it modulo 2^32.
        return static_cast<std::int32_t>(negative ? 0u - *bits : *bits);
    }

    const auto magnitude = ScanDecimal(number);
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (!magnitude || *magnitude > (negative ? 2147483648u : 2147483647u)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

} // namespace

std::int32_t ParseInteger(std::u16string_view text) {
    const auto value = ParseNumber(text);
    // RefuseText does not return, so the value is present below.
    if (!value) {
        RefuseText(text);
    }
    return *value;
}
