#pragma once

#include <QRgb>

// The colours the desktop gives controls: on Windows the user's own (a
// high-contrast theme among them), elsewhere the classic Windows defaults.
// SettingsAnnouncements.h tells when they change.
namespace Platform {

struct SystemColours {
    QRgb window;     // an edit's background
    QRgb windowText; // its text, and the caption of a label
    QRgb buttonFace; // a button and the dialog surface
    QRgb buttonText;
    QRgb buttonHighlight; // the lit outer edge of a raised control
    QRgb buttonLight;     // the lit inner edge
    QRgb buttonShadow;    // the shaded inner edge
    QRgb darkShadow;      // the shaded outer edge
    QRgb highlight;       // selected text
    QRgb highlightText;
    QRgb grayText;       // disabled text
    QRgb infoBackground; // a tool tip
    QRgb infoText;
};

SystemColours ReadSystemColours();

} // namespace Platform
