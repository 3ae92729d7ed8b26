// ParseInteger against a reference built another way: a regular expression for
// the syntax and 64-bit arithmetic on the significant digits for the value.
#include "calc/EConvertError.h"
#include "calc/ParseInteger.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

const std::regex& IntegerSyntax() {
    static const std::regex syntax(R"( *([-+]?)(?:(\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+)))");
    return syntax;
}

std::optional<std::int32_t> Reference(const std::u16string& text) {
    std::string ascii;
    for (const char16_t unit : text) {
        if (unit >= 0x80) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(unit));
    }
    std::smatch match;
    if (!std::regex_match(ascii, match, IntegerSyntax())) {
        return std::nullopt;
    }
    const bool negative = match[1] == "-";
    const bool hex = match[2].matched;
    std::string digits = hex ? match[3].str() : match[4].str();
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
    // The regular expression recurses per character; longer texts add nothing new.
    if (size > 4096) {
        return 0;
    }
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
