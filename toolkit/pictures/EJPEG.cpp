/*
 * Builds the exception's text from the decoder's numeric code, 53 giving "JPEG error #53".
 */
#include "toolkit/pictures/EJPEG.h"

#include <charconv>

std::u16string EJPEG::TextFor(int messageCode) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, messageCode).ptr;
    return AsciiToUtf16("JPEG error #" + std::string(digits, end));
}
