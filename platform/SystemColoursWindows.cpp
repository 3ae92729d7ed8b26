/*
 * Takes a snapshot of the user's current Windows colours, asking the system for each one and
 * converting it to Qt's form; nothing is cached, so a caller sees a changed scheme only by reading
 * again.
 */
#include "platform/SystemColours.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

namespace Platform {
namespace {

QRgb SystemColour(int index) {
    // A COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are moved
    // one by one: 0x00800000, a dark blue, becomes 0xFF000080, with qRgb making it opaque.
    const COLORREF colour = GetSysColor(index);
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

SystemColours ReadSystemColours() {
    return {
        .window = SystemColour(COLOR_WINDOW),
        .windowText = SystemColour(COLOR_WINDOWTEXT),
        .buttonFace = SystemColour(COLOR_BTNFACE),
        .buttonText = SystemColour(COLOR_BTNTEXT),
        .buttonHighlight = SystemColour(COLOR_BTNHIGHLIGHT),
        .buttonLight = SystemColour(COLOR_3DLIGHT),
        .buttonShadow = SystemColour(COLOR_BTNSHADOW),
        .darkShadow = SystemColour(COLOR_3DDKSHADOW),
        .highlight = SystemColour(COLOR_HIGHLIGHT),
        .highlightText = SystemColour(COLOR_HIGHLIGHTTEXT),
        .grayText = SystemColour(COLOR_GRAYTEXT),
        .infoBackground = SystemColour(COLOR_INFOBK),
        .infoText = SystemColour(COLOR_INFOTEXT),
    };
}

} // namespace Platform

#endif
