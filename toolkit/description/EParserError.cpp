/*
 * Puts the line number and the fault into one exception message.
 */
#include "toolkit/description/EParserError.h"

#include <QString>

EParserError::EParserError(int line, const QString& what)
    : Exception(
          QStringLiteral("Window description, line %1: %2").arg(line).arg(what).toStdU16String()) {}
