#pragma once

#include <QStringList>

class QApplication;

// The classic, unthemed look: Qt's Windows style with the classic colour scheme,
// and the classic window face mapped onto a font that this system has.
namespace ClassicLook {

inline constexpr const char* kWindowFaceName = "MS Sans Serif";

// The faces that draw the window face here, best first (Platform::ClassicWindowFaceStandIns).
QStringList WindowFaceStandIns();

void Apply(QApplication& application);

// The family a font asked for by `family` is drawn in: its first installed
// substitute, else the family itself when it is installed, else `family`
// unchanged. The substitutes come first: the system may have a face of the
// window face's name that cannot draw the program's texts. Asking for the
// installed family spares Qt the sorting of the system's fallback fonts that a
// missing family sets off.
QString InstalledFamily(const QString& family);

} // namespace ClassicLook
