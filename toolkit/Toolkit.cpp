#include "toolkit/Toolkit.h"

#include "toolkit/Accessibility.h"
#include "toolkit/ClassicLook.h"
#include "toolkit/ColourMappedScreen.h"

namespace Toolkit {

void InstallForFrame(QApplication& application, ErrorBoundary::Reporter reporter) {
    ClassicLook::Apply(application);
    ColourMappedScreen::DecideAtStart();
    Accessibility::InstallAccessibility();
    ErrorBoundary::SetReporter(reporter);
}

void AnnounceInputBlockChanged(QWidget* window) {
    Accessibility::AnnounceInputBlockChanged(window);
}

void RemoveFromFrame() {
    ErrorBoundary::SetReporter(nullptr);
}

} // namespace Toolkit
