#include "platform/SystemColours.h"

#ifndef _WIN32

namespace Platform {

// Linux desktops have no system colours in this sense: the classic scheme's.
SystemColours ReadSystemColours() {
    return {
        .window = qRgb(255, 255, 255),
        .windowText = qRgb(0, 0, 0),
        .buttonFace = qRgb(192, 192, 192),
        .buttonText = qRgb(0, 0, 0),
        .buttonHighlight = qRgb(255, 255, 255),
        .buttonLight = qRgb(223, 223, 223),
        .buttonShadow = qRgb(128, 128, 128),
        .darkShadow = qRgb(0, 0, 0),
        .highlight = qRgb(0, 0, 128),
        .highlightText = qRgb(255, 255, 255),
        .grayText = qRgb(128, 128, 128),
        .infoBackground = qRgb(255, 255, 225),
        .infoText = qRgb(0, 0, 0),
    };
}

} // namespace Platform

#endif
