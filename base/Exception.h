#pragma once

#include "base/CallerAddress.h"

#include <string>

// Root of every error object the program raises. The message is UTF-16 so that
// user text (which arrives as UTF-16 from the toolkit) is carried unchanged.
class Exception {
public:
    // Records the address of the code that raised the error, for the start-up
    // failure report that names the module and offset. The error classes
    // inherit this constructor, so their own construction adds no frame of its
    // own once optimised.
    MEAN_NOINLINE explicit Exception(std::u16string message = {});
    virtual ~Exception() = default;

    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const std::u16string& Message() const { return message_; }
    const void* RaiseAddress() const { return raiseAddress_; }
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::u16string message_;
    const void* raiseAddress_;
};

// Convenience for messages built from plain ASCII text.
std::u16string AsciiToUtf16(std::string_view ascii);
