#pragma once

class QString;

namespace Platform {

// Gives every window the program opens the X11 window class `className`, with
// the resource name X11 programs have (RESOURCE_NAME, else the program file's
// name), so that the shell finds the desktop entry of that name for it. Qt
// would take the class from the application's name, which is the program's
// title. Nothing elsewhere: Wayland's app id is the desktop file name, and
// Windows has no window class of this kind. Needs the application object.
void NameWindowClass(const QString& className);

} // namespace Platform
