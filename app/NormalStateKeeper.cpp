#include "app/NormalStateKeeper.h"

#include <QEvent>
#include <QWidget>

NormalStateKeeper::NormalStateKeeper(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

// Only a state the windowing system reports counts: the keeper's own request
// for the normal state is answered by the compositor's next configuration,
// and the window paints again once that has arrived.
bool NormalStateKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && event->spontaneous()) {
        if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            window_.setUpdatesEnabled(false);
            window_.setWindowState(Qt::WindowNoState);
        } else if (!window_.updatesEnabled()) {
            window_.setUpdatesEnabled(true);
        }
    }
    return QObject::eventFilter(watched, event);
}
