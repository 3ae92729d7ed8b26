#pragma once

#include <QString>

// A test program's module name as the start-up failure report spells it, as a
// regular expression: Windows keeps the file's extension, Linux has none.
inline QString ModuleNamePattern(const QString& program) {
#ifdef _WIN32
    return program + QStringLiteral("\\.exe");
#else
    return program;
#endif
}
