#include "platform/ModalWindow.h"

#ifdef _WIN32

namespace Platform {

// Windows knows a modal window from its owner being disabled, which Qt does.
void DeclareModal(QWindow&) {}

} // namespace Platform

#endif
