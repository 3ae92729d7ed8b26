/*
 * Guards for as long as the object lives: the constructor hooks the application's events and focus
 * changes, and both handlers ask IsBlocked which windows to hold back.
 */
#include "app/ModalBoxGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

ModalBoxGuard::ModalBoxGuard(QWidget& box) : box_(&box) {
    QCoreApplication::instance()->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ModalBoxGuard::OnFocusWindowChanged);
}

ModalBoxGuard::~ModalBoxGuard() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Every top-level window but the box and the windows it owns (its menus).
bool ModalBoxGuard::IsBlocked(const QWindow* window) const {
    // A hidden or destroyed box blocks nothing, so the guard can be made before the box is shown.
    if (box_ == nullptr || window == nullptr || !box_->isVisible()) {
        return false;
    }
    const QWindow* boxWindow = box_->windowHandle();
    // A menu opened from the box reaches it through its transient parents and stays usable.
    for (const QWindow* owner = window; owner != nullptr; owner = owner->transientParent()) {
        if (owner == boxWindow) {
            return false;
        }
    }
    return window->isTopLevel();
}

bool ModalBoxGuard::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees events for widgets too; the window type check makes the cast valid.
    if (event->type() == QEvent::Close && watched->isWindowType() &&
        IsBlocked(static_cast<QWindow*>(watched))) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ModalBoxGuard::OnFocusWindowChanged(QWindow* window) {
    if (IsBlocked(window)) {
        // box_ cannot be null here, since IsBlocked gives false without a box.
        box_->activateWindow();
    }
}
