#pragma once

#include "base/Exception.h"

// A fatal decoder error. Only the library's message code is shown; its own
// texts are never used.
class EJPEG : public Exception {
public:
    [[gnu::noinline]] explicit EJPEG(int messageCode);
    const char* ClassName() const override { return "EJPEG"; }
    int MessageCode() const { return messageCode_; }

private:
    int messageCode_;
};
