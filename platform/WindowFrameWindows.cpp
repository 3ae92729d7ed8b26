/*
 * Works out the invisible part of a window's frame by subtracting Qt's frame geometry from the
 * rectangle GetWindowRect gives.
 */
#include "platform/WindowFrame.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <QRect>
#include <QWindow>

namespace Platform {

QMargins InvisibleFrameMargins(const QWindow& window) {
    RECT system{};
    // handle() is tested first because winId() would itself create the native window.
    if (window.handle() == nullptr ||
        !GetWindowRect(reinterpret_cast<HWND>(window.winId()), &system)) {
        return {};
    }
    // Qt's scaling is off: its coordinates are the system's pixels.
    const QRect visible = window.frameGeometry();
    // With system.left at 93 and visible.left() at 100 the left margin is 7. RECT's right and
    // bottom are exclusive, hence left + width and not QRect::right(), which is one less.
    return QMargins(visible.left() - system.left, visible.top() - system.top,
                    system.right - (visible.left() + visible.width()),
                    system.bottom - (visible.top() + visible.height()));
}

} // namespace Platform

#endif
