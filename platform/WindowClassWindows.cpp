#include "platform/WindowClass.h"

#ifdef _WIN32

namespace Platform {

// A Windows task bar groups windows by their process, not by a class name.
void NameWindowClass(const QString&) {}

} // namespace Platform

#endif
