#include "app/DesktopIntegration.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace DesktopIntegration {

namespace {

void ShareApplicationId() {
    const QString id = QStringLiteral(MEAN_APP_ID);
    // Wayland's app id and the desktop file come from this one.
    QGuiApplication::setDesktopFileName(id);
    // Qt names the window class on X11 after the application; the title, the
    // task bar text and the box captions come from the program file instead.
    QCoreApplication::setApplicationName(id);
}

void InstallQtTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace

void Apply(QCoreApplication& application) {
    ShareApplicationId();
    InstallQtTranslations(application);
}

} // namespace DesktopIntegration
