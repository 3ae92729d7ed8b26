/*
 * Classes a screen as palette-based at a depth of 8 or less. InUse keeps its first answer until
 * DecideAtStart or OverrideDepth replaces it, while StretchesSmoothly reads the depth afresh.
 */
#include "toolkit/PaletteScreen.h"

#include "platform/Platform.h"

#include <optional>

namespace {
constexpr int kPaletteDepthLimit = 8;

std::optional<bool> paletteAtStart;
std::optional<int> overriddenDepth;

bool IsPaletteDepth(int depth) {
    return depth <= kPaletteDepthLimit;
}
} // namespace

void PaletteScreen::DecideAtStart() {
    paletteAtStart = IsPaletteDepth(CurrentDepth());
}

bool PaletteScreen::InUse() {
    if (!paletteAtStart) {
        DecideAtStart();
    }
    return *paletteAtStart;
}

int PaletteScreen::CurrentDepth() {
    return overriddenDepth ? *overriddenDepth : Platform::ScreenColorDepth();
}

bool PaletteScreen::StretchesSmoothly(int bitmapDepth) {
    const int depth = CurrentDepth();
    // Depth 8 against a 24-bit bitmap gives true; 8 against 8 and 16 against 24 give false.
    return IsPaletteDepth(depth) && depth < bitmapDepth;
}

void PaletteScreen::OverrideDepth(int depth) {
    overriddenDepth = depth;
    paletteAtStart = IsPaletteDepth(depth);
}
