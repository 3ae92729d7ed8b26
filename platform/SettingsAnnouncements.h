#pragma once

// The desktop's announcements that system settings changed, or that the task
// bar was re-created, arrive as QEvent::LocaleChange on the application object.
// Linux desktops send none of their own; on Windows the native messages are
// turned into that event.
namespace Platform {

void WatchSettingsAnnouncements();

} // namespace Platform
