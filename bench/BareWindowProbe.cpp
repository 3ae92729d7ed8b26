// A bare Qt window of the main window's size: prints the moment of its first
// paint and quits. The anchor the program's start is measured against.
#include "bench/MonotonicClock.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!painted_) {
            painted_ = true;
            std::printf("%lld\n", static_cast<long long>(MonotonicNanoseconds()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool painted_ = false;
};
} // namespace

int main(int argc, char** argv) {
    Platform::PrepareToolkit();
    QApplication application(argc, argv);
    BareWindow window;
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    window.setPalette(yellow);
    window.setAutoFillBackground(true);
    window.move(192, 114);
    window.resize(696, 480);
    window.show();
    return application.exec();
}
