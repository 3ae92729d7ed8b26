/*
 * Keeps the decimal separator in force, read from the user's locale on first use and again on
 * request. Each new value passes through DecimalSeparatorFrom, so what is held is one code point.
 */
#include "platform/DecimalSeparator.h"

#include <optional>

namespace Platform {

namespace {

// Empty until first set, which tells DecimalSeparator to read the locale.
std::optional<std::u16string>& HeldSeparator() {
    static std::optional<std::u16string> separator;
    return separator;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A lone surrogate is half a character, so it fails, as does empty text.
bool IsOneCodePoint(std::u16string_view text) {
    if (text.size() == 1) {
        return !IsHighSurrogate(text[0]) && !IsLowSurrogate(text[0]);
    }
    return text.size() == 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]);
}

} // namespace

// The reference is to the held string itself, so a later reading changes it.
const std::u16string& DecimalSeparator() {
    if (!HeldSeparator()) {
        ReadDecimalSeparator();
    }
    return *HeldSeparator();
}

void ReadDecimalSeparator() {
    UseDecimalSeparatorFrom(UserLocaleDecimalSeparator());
}

void UseDecimalSeparatorFrom(std::u16string_view localeSeparator) {
    HeldSeparator() = DecimalSeparatorFrom(localeSeparator);
}

std::u16string DecimalSeparatorFrom(std::u16string_view localeSeparator) {
    if (IsOneCodePoint(localeSeparator)) {
        return std::u16string(localeSeparator);
    }
    return u".";
}

} // namespace Platform
