/*
 * Gives the windows their shared identifier first, then loads Qt's own translations for the system
 * locale.
 */
#include "app/DesktopIntegration.h"

#include "platform/WindowClass.h"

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
    Platform::NameWindowClass(id);
}

} // namespace

QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
    // The application is the parent and deletes the translator at its end; installing it does not
    // transfer ownership.
    auto* translator = new QTranslator(&application);
    // Tries the locale's languages with ever shorter names, for example qtbase_de_AT and then
    // qtbase_de. A failed load leaves Qt's built-in texts in use.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

void Apply(QCoreApplication& application) {
    ShareApplicationId();
    InstallQtTranslations(application, QLocale::system());
}

} // namespace DesktopIntegration
