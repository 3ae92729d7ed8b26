#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

// How the program meets the desktop around it.
namespace DesktopIntegration {

// The one name that the desktop entry, the metainfo and the icon carry goes to
// the windows too (X11's WM_CLASS, Wayland's app id), so the shell finds the
// entry and its icon for them (Qt's application name stays the program's
// title). Qt's own texts (the edit boxes' menus, the standard buttons) follow
// the user's language where Qt's translations are installed. Needs the
// application object.
void Apply(QCoreApplication& application);

// Qt's translation of its own texts for the locale's languages, installed and
// owned by the application; null where none is installed.
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale);

} // namespace DesktopIntegration
