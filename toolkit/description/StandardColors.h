#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The colour names a window description may use: fixed colours, and system
// colours taken from the application's palette.
namespace StandardColors {

std::optional<QColor> Find(const QString& name);

} // namespace StandardColors
