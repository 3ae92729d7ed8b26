// The program as it starts, stopped at its first complete paint: prints the
// moment all four pictures were decoded and drawn, then the median time of a
// full repaint of the window, and quits.
#include "app/ProgramStart.h"
#include "bench/MonotonicClock.h"
#include "main_window/TForm1.h"
#include "toolkit/TImage.h"
#include "toolkit/TJPEGImage.h"

#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRepaints = 300;

bool AllPicturesDrawn(const TForm1& form) {
    for (const TImage* box : {form.Image1, form.Image2, form.Image4, form.Image3}) {
        const auto* picture = dynamic_cast<const TJPEGImage*>(box->Picture());
        if (picture == nullptr || !picture->Decoded()) {
            return false;
        }
    }
    return true;
}

double MedianRepaintMilliseconds(QWidget& window) {
    std::vector<std::int64_t> times;
    for (int i = 0; i < kRepaints; ++i) {
        const std::int64_t start = MonotonicNanoseconds();
        window.repaint();
        times.push_back(MonotonicNanoseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + kRepaints / 2, times.end());
    return times[kRepaints / 2] / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    return ProgramStart::Run(argc, argv, Form1, [](TApplication& application) {
        auto* poll = new QTimer(Form1);
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [poll, &application] {
            if (!AllPicturesDrawn(*Form1)) {
                return;
            }
            const std::int64_t drawnAt = MonotonicNanoseconds();
            poll->stop();
            // The controls live on the scrolled content widget; repainting the
            // top-level form itself paints nothing on offscreen.
            std::printf("%lld\n%.4f\n", static_cast<long long>(drawnAt),
                        MedianRepaintMilliseconds(*Form1->Scroller()->widget()));
            std::fflush(stdout);
            application.RequestQuit();
        });
        poll->start();
    });
}
