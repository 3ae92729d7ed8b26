#pragma once

class QWidget;

// Makes the controls readable by assistive technology (AT-SPI on Linux) without
// changing anything on screen.
namespace Accessibility {

// Labels paint their own text, so Qt knows nothing of it until this runs; the
// form reads as a frame named by its caption.
void InstallAccessibility();

// Each input box is named by the caption beside it: the nearest label to its left
// whose vertical span overlaps the box's, blanks at either end trimmed.
void NameEditsByCaptions(QWidget* clientArea);

// Tells screen readers that the controls of `window` now take input, or no
// longer do, because a modal box came up over it or went away.
void AnnounceInputBlockChanged(QWidget* window);

} // namespace Accessibility
