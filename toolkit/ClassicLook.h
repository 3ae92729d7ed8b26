#pragma once

class QApplication;

// The classic, unthemed look: Qt's Windows style with the classic colour scheme,
// and the classic window face mapped onto a font that this system has.
namespace ClassicLook {

inline constexpr const char* kWindowFaceName = "MS Sans Serif";
inline constexpr const char* kSubstituteFaceName = "DejaVu Sans";

void Apply(QApplication& application);

} // namespace ClassicLook
