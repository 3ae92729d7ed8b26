/*
 * Builds the decoder exception, whose text carries just the message number.
 */
#include "toolkit/EJPEG.h"

#include <charconv>

namespace {
std::u16string JpegErrorText(int messageCode) {
    // Sixteen characters hold any 32-bit int, sign included.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, messageCode).ptr;
    return AsciiToUtf16("JPEG error #" + std::string(digits, end));
}
} // namespace

EJPEG::EJPEG(int messageCode)
    : Exception(JpegErrorText(messageCode), __builtin_return_address(0)),
      messageCode_(messageCode) {}
