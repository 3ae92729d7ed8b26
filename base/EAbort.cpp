/*
 * Builds the silent error by moving its message into the base class.
 */
#include "base/EAbort.h"

#include <utility>

EAbort::EAbort(std::u16string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}
