/*
 * Passes on the message and the address of the constructing code.
 */
#include "toolkit/EParserError.h"

#include <utility>

EParserError::EParserError(std::u16string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}
