#pragma once

#include "toolkit/controls/ErrorBoundary.h"

class QApplication;
class QWidget;

// The toolkit's one entry point for the application frame.
namespace Toolkit {

// Installs what every window shares, once the application object exists and
// before the first window: the classic look, the decision whether pictures
// decode for a colour-mapped screen, the accessibility of the components, and the
// reporter that errors escaping a component's handling go to.
void InstallForFrame(QApplication& application, ErrorBoundary::Reporter reporter);

// A modal box came up over `window` or went away: screen readers are told
// that its controls stopped or started taking input.
void AnnounceInputBlockChanged(QWidget* window);

// No reporter any more: the frame is going away.
void RemoveFromFrame();

} // namespace Toolkit
