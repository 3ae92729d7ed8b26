#pragma once

// The toolkit's one entry point for the application frame: what it installs
// once Qt's application object exists and before the first window (the classic
// look, whether pictures decode for a colour-mapped screen, the components'
// accessibility, the reporter of errors that escape a component's handling),
// and what screen readers are told when a modal box blocks a window.
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/controls/ErrorBoundary.h"
#include "toolkit/look/ClassicLook.h"
#include "toolkit/pictures/ColourMappedScreen.h"
