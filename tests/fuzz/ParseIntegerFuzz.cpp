// ParseInteger against a reference built another way: the syntax read by
// searching the text for character classes, and 64-bit arithmetic on the
// significant digits for the value. Linear and without recursion, so that a
// text of any length the fuzzer makes is checked.
#include "calc/EConvertError.h"
#include "calc/ParseInteger.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";

struct IntegerText {
    bool negative = false;
    bool hex = false;
    std::string_view digits;
};

// " *([-+]?)(\$|0[xX]|[xX])?(digits of that base)+" over the whole text.
std::optional<IntegerText> ReadSyntax(std::string_view text) {
    IntegerText read;
    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        read.negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    for (const std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            read.hex = true;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    if (rest.empty() ||
        rest.find_first_not_of(read.hex ? kHexDigits : kDecimalDigits) != std::string_view::npos) {
        return std::nullopt;
    }
    read.digits = rest;
    return read;
}

std::optional<std::int32_t> Reference(const std::u16string& text) {
    std::string ascii;
    for (const char16_t unit : text) {
        if (unit >= 0x80) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(unit));
    }
    const std::optional<IntegerText> read = ReadSyntax(ascii);
    if (!read) {
        return std::nullopt;
    }
    const bool negative = read->negative;
    const bool hex = read->hex;
    std::string digits(read->digits);
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    const std::int64_t magnitude = digits.empty() ? 0 : std::stoll(digits, nullptr, hex ? 16 : 10);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (hex) {
        return static_cast<std::int32_t>(value & 0xFFFFFFFF);
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Any sequence of UTF-16 units can be written, but ASCII takes one byte a unit, so
// that the fuzzer reaches the interesting numbers quickly: a byte below 0x80 is that
// unit, any other byte introduces a unit spelled by the next two bytes.
std::u16string UnitsFromBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80) {
            text.push_back(data[i]);
        } else if (i + 2 < size) {
            text.push_back(static_cast<char16_t>(data[i + 1] | data[i + 2] << 8));
            i += 2;
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = UnitsFromBytes(data, size);

    const std::optional<std::int32_t> expected = Reference(text);
    try {
        const std::int32_t value = ParseInteger(text);
        if (!expected || *expected != value) {
            std::abort();
        }
    } catch (const EConvertError& error) {
        if (expected || error.Message() != u"'" + text + u"' is not a valid integer value") {
            std::abort();
        }
    }
    return 0;
}
