#pragma once

#include "base/Exception.h"

#include <string>

// A fatal decoder error. Only the library's message code is shown; its own
// texts are never used.
class EJPEG : public Exception {
public:
    explicit EJPEG(int messageCode) : Exception(TextFor(messageCode)), messageCode_(messageCode) {}
    const char* ClassName() const override { return "EJPEG"; }
    int MessageCode() const { return messageCode_; }

private:
    static std::u16string TextFor(int messageCode);

    int messageCode_;
};
