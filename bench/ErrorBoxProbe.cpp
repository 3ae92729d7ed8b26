// The program with a long entry: once the window is up, box a takes the given
// number of digits and the button the focus, as a paste and a press would
// leave them; when that is on the screen the button is clicked, and the probe
// prints the milliseconds from the click to the moment the error box is on
// the screen, closes the box and quits.
// Usage: bench_error_box <digits>
#include "app/ProgramStart.h"
#include "bench/MonotonicClock.h"
#include "bench/PaintedMoment.h"
#include "main_window/TForm1.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Waits for the first paint of a message box; once the event loop is back
// from it, the box is on the screen.
class BoxPaintWatch : public QObject {
public:
    explicit BoxPaintWatch(std::int64_t clicked) : clicked_(clicked) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, box, [this, box] { Report(box); });
        }
        return false;
    }

private:
    void Report(QMessageBox* box) {
        WaitForWindowSystem();
        const double milliseconds = (MonotonicNanoseconds() - clicked_) / 1e6;
        std::printf("%.3f\n", milliseconds);
        std::fflush(stdout);
        box->accept();
        qApp->removeEventFilter(this);
    }

    std::int64_t clicked_;
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const long digits = argc > 1 ? std::atol(argv[1]) : 0;
    return ProgramStart::Run(argc, argv, Form1, [digits](TApplication& application) {
        auto* waitForWindow = new QTimer(Form1);
        QObject::connect(waitForWindow, &QTimer::timeout, [=, &application] {
            if (!Form1->isActiveWindow()) {
                return;
            }
            waitForWindow->stop();
            Form1->Edit1->setText(QString(static_cast<qsizetype>(digits), u'7'));
            Form1->Button1->setFocus();
            Form1->repaint();
            QApplication::processEvents();
            WaitForWindowSystem();
            BoxPaintWatch watch(MonotonicNanoseconds());
            Form1->Button1->click();
            application.RequestQuit();
        });
        waitForWindow->start(10);
    });
}
