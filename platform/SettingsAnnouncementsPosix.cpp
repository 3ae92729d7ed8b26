#include "platform/SettingsAnnouncements.h"

#ifndef _WIN32

namespace Platform {

// No announcement to translate: nothing on POSIX desktops tells a running
// program that the user's locale changed.
void WatchSettingsAnnouncements() {}

// The colours never change: they are the classic scheme's.
void WatchSystemColours(std::function<void()>) {}

} // namespace Platform

#endif
