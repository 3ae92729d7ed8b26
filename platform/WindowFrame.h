#pragma once

#include <QMargins>

class QWindow;

namespace Platform {

// The part of a top-level window's frame that the system counts in the
// window's rectangle but Qt leaves out of frameGeometry(): on Windows 10 and
// 11 the invisible resize borders beside and below the visible frame (as
// GetWindowRect sees them). None elsewhere, and none before the window exists.
QMargins InvisibleFrameMargins(const QWindow& window);

} // namespace Platform
