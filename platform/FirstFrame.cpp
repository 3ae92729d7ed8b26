#include "platform/FirstFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

namespace {

// Qt sends the first expose once the compositor has configured the window, and
// paints and commits the first frame while handling it; a call queued from here
// runs after that frame has gone out.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWindow& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

} // namespace

namespace Platform {

bool MapsWindowsMinimised() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void AfterFirstFrame(QWindow& window, std::function<void()> then) {
    new FirstFrameWatch(window, std::move(then));
}

} // namespace Platform
