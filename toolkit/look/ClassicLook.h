#pragma once

class QApplication;
class QString;

// The classic, unthemed look: Qt's Windows style with the classic colour scheme,
// and the classic window face mapped onto a font that this system has.
namespace ClassicLook {

inline constexpr const char* kWindowFaceName = "MS Sans Serif";
inline constexpr const char* kSubstituteFaceName = "DejaVu Sans";

void Apply(QApplication& application);

// The family a font asked for by `family` is drawn in: the family itself when
// it is installed, else its first installed substitute (as Qt would pick), else
// `family` unchanged. Asking for the installed family spares Qt the sorting of
// the system's fallback fonts that a missing family sets off.
QString InstalledFamily(const QString& family);

} // namespace ClassicLook
