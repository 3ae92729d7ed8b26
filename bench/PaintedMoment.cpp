/*
 * Prints a monotonic time in nanoseconds on a line of its own, after a blocking round trip to the
 * X server where there is one.
 */
#include "bench/PaintedMoment.h"

#include "bench/MonotonicClock.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#ifdef MEAN_BENCH_XCB
#include <xcb/xcb.h>
#endif

void WaitForWindowSystem() {
#ifdef MEAN_BENCH_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr) {
        xcb_connection_t* connection = x11->connection();
        // Waiting for the reply is the round trip; xcb allocates it, so it is freed here.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

void PrintPaintedMoment() {
    WaitForWindowSystem();
    std::printf("%lld\n", static_cast<long long>(MonotonicNanoseconds()));
    std::fflush(stdout);
}
