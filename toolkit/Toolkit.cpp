/*
 * Runs the toolkit's set-up steps in a fixed order and passes announcements on to the
 * accessibility code. RemoveFromFrame clears only the error reporter; it undoes none of the other
 * steps.
 */
#include "toolkit/Toolkit.h"

#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/look/ClassicLook.h"
#include "toolkit/pictures/ColourMappedScreen.h"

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
