/*
 * Keeps a colour-mapped flag latched at the first decision apart from the depth, which is looked
 * up afresh for each stretching query.
 */
#include "toolkit/pictures/ColourMappedScreen.h"

#include "platform/Platform.h"

#include <optional>

namespace {
std::optional<bool> colourMappedAtStart;
std::optional<int> overriddenDepth;

bool IsColourMappedDepth(int depth) {
    return depth <= Platform::kColourMappedDepthLimit;
}
} // namespace

void ColourMappedScreen::DecideAtStart() {
    colourMappedAtStart = IsColourMappedDepth(CurrentDepth());
}

bool ColourMappedScreen::InUse() {
    if (!colourMappedAtStart) {
        DecideAtStart();
    }
    return *colourMappedAtStart;
}

int ColourMappedScreen::CurrentDepth() {
    return overriddenDepth ? *overriddenDepth : Platform::ScreenColorDepth();
}

bool ColourMappedScreen::StretchesSmoothly(int bitmapDepth) {
    const int depth = CurrentDepth();
    // An 8-bit bitmap on an 8-bit screen is not smoothed, since 8 < 8 fails.
    return IsColourMappedDepth(depth) && depth < bitmapDepth;
}

void ColourMappedScreen::OverrideDepth(int depth) {
    overriddenDepth = depth;
    // Latches the flag again, so an override also counts after the first query.
    colourMappedAtStart = IsColourMappedDepth(depth);
}
