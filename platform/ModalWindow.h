#pragma once

class QWindow;

namespace Platform {

// Tells the windowing system that `window`, a transient child of its owner, is
// modal, where the protocol it speaks has a way to say so; call it before the
// window is shown. X11 and Windows learn it from Qt already. On Wayland, Qt 6.4
// tells nothing, and GNOME's compositor, which learns it through its own
// gtk_shell1 protocol, then keeps the activation with the window, hands it
// back when the owner is clicked, and places the window over its owner.
void DeclareModal(QWindow& window);

} // namespace Platform
