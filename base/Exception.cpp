/*
 * Stores an error's message and raise address, and widens ASCII text one byte per UTF-16 unit.
 */
#include "base/Exception.h"

#include <utility>

Exception::Exception(std::u16string message)
    : message_(std::move(message)), raiseAddress_(MEAN_CALLER_ADDRESS()) {}

std::u16string AsciiToUtf16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}
