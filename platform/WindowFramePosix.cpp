#include "platform/WindowFrame.h"

#ifndef _WIN32

namespace Platform {

// The window manager's frame is all there is: Qt's frame geometry is the window's.
QMargins InvisibleFrameMargins(const QWindow&) {
    return {};
}

} // namespace Platform

#endif
