// The program as it starts, stopped at its first complete paint: prints the
// moment the window with all four pictures decoded and drawn is on the screen,
// then the median time of a full repaint of the window, and quits.
#include "app/ProgramStart.h"
#include "bench/PaintedMoment.h"
#include "bench/RepaintTiming.h"
#include "main_window/TForm1.h"
#include "toolkit/controls/TImage.h"
#include "toolkit/pictures/TJPEGImage.h"

#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <cstdio>

namespace {

bool AllPicturesDrawn(const TForm1& form) {
    for (const TImage* box : {form.Image1, form.Image2, form.Image4, form.Image3}) {
        const auto* picture = dynamic_cast<const TJPEGImage*>(box->Picture());
        if (picture == nullptr || !picture->Decoded()) {
            return false;
        }
    }
    return true;
}

// Looks after each paint of a picture box, once the event loop is back from
// it, whether the window is complete.
class CompletePaintWatch : public QObject {
public:
    CompletePaintWatch(TApplication& application, QObject* owner)
        : QObject(owner), application_(application) {
        for (TImage* box : {Form1->Image1, Form1->Image2, Form1->Image4, Form1->Image3}) {
            box->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !checkPending_ && !done_) {
            checkPending_ = true;
            QTimer::singleShot(0, this, &CompletePaintWatch::Check);
        }
        return false;
    }

private:
    void Check() {
        checkPending_ = false;
        if (!AllPicturesDrawn(*Form1)) {
            return;
        }
        done_ = true;
        PrintPaintedMoment();
        // The controls live on the scrolled content widget; repainting the
        // top-level form itself paints nothing on offscreen.
        std::printf("%.4f\n", MedianRepaintMilliseconds(*Form1->Scroller()->widget()));
        std::fflush(stdout);
        application_.RequestQuit();
    }

    TApplication& application_;
    bool checkPending_ = false;
    bool done_ = false;
};

} // namespace

// Starts exactly as the program does.
int main(int argc, char** argv) {
    return ProgramStart::Run(argc, argv, Form1, [](TApplication& application) {
        new CompletePaintWatch(application, Form1);
    });
}
