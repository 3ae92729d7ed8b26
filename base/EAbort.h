#pragma once

#include "base/Exception.h"

// The silent error: reported by nobody. The program raises none itself, but the
// error report honours it as the component library always has.
class EAbort : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EAbort"; }
};
