#pragma once

#include "base/Exception.h"

// A stored record that ends before the data it announces.
class EReadError : public Exception {
public:
    [[gnu::noinline]] EReadError();
    const char* ClassName() const override { return "EReadError"; }
};
