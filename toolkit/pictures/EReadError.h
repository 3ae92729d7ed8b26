#pragma once

#include "base/Exception.h"

// A stored record that ends before the data it announces.
class EReadError : public Exception {
public:
    EReadError() : Exception(u"Stream read error") {}
    const char* ClassName() const override { return "EReadError"; }
};
