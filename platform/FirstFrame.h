#pragma once

#include <functional>

class QWindow;

namespace Platform {

// Whether a window asked to start minimised can be mapped minimised. A Wayland
// compositor maps a toplevel only with its first frame and drops a minimise
// request that came before it.
bool MapsWindowsMinimised();

// Calls `then` once, after the windowing system has configured `window` and the
// window has drawn its first frame. Nothing is called if the window goes first.
void AfterFirstFrame(QWindow& window, std::function<void()> then);

} // namespace Platform
