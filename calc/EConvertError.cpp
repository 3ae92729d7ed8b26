/*
 * Hands its base the message and the address this constructor will return to.
 */
#include "calc/EConvertError.h"

#include <utility>

EConvertError::EConvertError(std::u16string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}
