#pragma once

// The desktop's announcements that system settings changed, or that the task
// bar was re-created, arrive as QEvent::LocaleChange on the application object.
// Linux desktops send none of their own; on Windows the native messages are
// turned into that event.
#include <functional>

namespace Platform {

void WatchSettingsAnnouncements();

// Calls `changed` each time the system colours (SystemColours.h) change while
// the program runs, in place of any earlier one. Only Windows announces that.
void WatchSystemColours(std::function<void()> changed);

} // namespace Platform
