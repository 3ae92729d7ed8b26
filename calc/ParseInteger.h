#pragma once

#include <cstdint>
#include <string_view>

// Reads a whole text as a signed 32-bit integer: leading spaces, an optional sign,
// then decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X",
// and nothing else. Raises EConvertError quoting the text when it is not one.
std::int32_t ParseInteger(std::u16string_view text);
