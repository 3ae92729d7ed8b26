#pragma once

#include "base/Exception.h"

// Memory ran out: what a std::bad_alloc becomes where the program reports errors.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(u"Out of memory") {}
    const char* ClassName() const override { return "EOutOfMemory"; }
};
