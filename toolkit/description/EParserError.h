#pragma once

#include "base/Exception.h"

class QString;

// A stored window description that does not follow its grammar or names
// something the components do not have.
class EParserError : public Exception {
public:
    using Exception::Exception;
    // A fault at a line of the description.
    EParserError(int line, const QString& what);
    const char* ClassName() const override { return "EParserError"; }
};
