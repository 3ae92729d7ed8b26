#pragma once

#include "base/Exception.h"

// A stored window description that does not follow its grammar or names
// something the components do not have.
class EParserError : public Exception {
public:
    [[gnu::noinline]] explicit EParserError(std::u16string message);
    const char* ClassName() const override { return "EParserError"; }
};
