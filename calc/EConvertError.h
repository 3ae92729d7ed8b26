#pragma once

#include "base/Exception.h"

// Raised when a text does not hold the number it should.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EConvertError"; }
};
