/*
 * Pairs a fixed message with the address of the raising code.
 */
#include "toolkit/EReadError.h"

EReadError::EReadError()
    : Exception(AsciiToUtf16("Stream read error"), __builtin_return_address(0)) {}
