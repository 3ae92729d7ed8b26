#pragma once

#include <string>
#include <string_view>

// The application title made from the program file's path: the file name after
// the last folder separator, cut at its first full stop, every character after
// the first in lower case; at most 255 characters.
std::u16string DeriveTitle(std::u16string_view programPath, char16_t separator);
