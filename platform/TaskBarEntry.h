#pragma once

#include <memory>

class QIcon;
class QString;
class QWindow;

namespace Platform {

// The program's one entry in the task bar and the window switcher, with the
// application's title and icon. On Windows it is a window of the program's
// own, as classic Windows programs have it: a visible window of no size that
// owns the main window, so that the main window has no entry of its own and
// keeps its caption. Minimising the main window minimises the entry, which
// hides everything it owns; restoring the entry brings them back. Elsewhere the
// windowing system makes the entry from the main window, and this holds nothing.
class TaskBarEntry {
public:
#ifdef _WIN32
    static constexpr bool kOwnsMainWindow = true;
#else
    static constexpr bool kOwnsMainWindow = false;
#endif

    // Needs the application object, and must go before it.
    TaskBarEntry(const QString& title, const QIcon& icon);
    ~TaskBarEntry();
    TaskBarEntry(const TaskBarEntry&) = delete;
    TaskBarEntry& operator=(const TaskBarEntry&) = delete;

    // Makes the entry the owner of the main window, whose native window must
    // exist and must not have been shown yet.
    void Own(QWindow& mainWindow);
    // Puts the entry on the task bar; before any window of the program is shown.
    void Show();
    // Minimises the application: the entry, with every window it owns hidden.
    void Minimise();

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace Platform
