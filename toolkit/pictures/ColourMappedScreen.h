#pragma once

// The screen's colour depth as the pictures see it. Whether pictures decode to
// 8-bit bitmaps with a colour table is decided once, at start; how a bitmap is
// stretched follows the depth at each drawing.
class ColourMappedScreen {
public:
    // Reads the screen's depth; call once after the application object exists
    // and before any picture decodes. Without it the first query decides.
    static void DecideAtStart();
    // True when the screen was colour-mapped at start.
    static bool InUse();
    // Bits per pixel times colour planes, now.
    static int CurrentDepth();
    // Smooth (averaging) stretching only where the screen cannot show the
    // bitmap's own colours; otherwise nearest-pixel sampling.
    static bool StretchesSmoothly(int bitmapDepth);

    // Replaces the screen's depth, both for the start decision and for drawing.
    static void OverrideDepth(int depth);
};
