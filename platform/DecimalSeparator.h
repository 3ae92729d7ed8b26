#pragma once

#include <string>
#include <string_view>

// The character between the integer part of a number and its fraction, taken from
// the user's locale. Read at start-up and again on every announcement of changed
// settings; each number written afterwards uses the one in force.
namespace Platform {

// The separator in force. Reads the user's locale first if nobody has yet.
const std::u16string& DecimalSeparator();

// Reads the separator again from the user's current locale settings.
void ReadDecimalSeparator();

// Makes the separator the one the rule gives for a locale's separator text: what
// ReadDecimalSeparator does with the user's locale, and how tests stand one in.
void UseDecimalSeparatorFrom(std::u16string_view localeSeparator);

// The rule: the locale's separator when it is exactly one character (one code
// point, which may take two UTF-16 units), "." otherwise.
std::u16string DecimalSeparatorFrom(std::u16string_view localeSeparator);

// The user's locale's separator as the system gives it; empty when it cannot be read.
std::u16string UserLocaleDecimalSeparator();

} // namespace Platform
