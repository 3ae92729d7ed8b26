#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// While a modal box is up, the windows it blocks take no input, a close
// request of the window manager included, and the keyboard stays with the box.
// Qt blocks the input itself but lets a compositor's close request through
// (xdg_toplevel.close reaches QWindow::close), and a Wayland compositor, which
// cannot be told that the box is modal, activates a blocked window when it is
// clicked: the guard then hands the activation on to the box.
class ModalBoxGuard : public QObject {
    Q_OBJECT
public:
    explicit ModalBoxGuard(QWidget& box);
    ~ModalBoxGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsBlocked(const QWindow* window) const;
    void OnFocusWindowChanged(QWindow* window);

    QPointer<QWidget> box_;
};
