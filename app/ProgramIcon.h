#pragma once

#include <QIcon>

// The program icon: 32 x 32 in 16 colours with its transparency mask, made from
// assets/mean.ico when the program is built, so no image reader or plugin runs
// at start. Needs the application object.
QIcon ProgramIcon();
