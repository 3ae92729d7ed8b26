// Qt's own texts in the user's language: the edit boxes' menu, translated from
// the translations Qt installs, while the program's own texts stay as written.
// Runs under uk_UA (see CMakeLists.txt) inside the program's application frame.
#include "app/DesktopIntegration.h"
#include "tests/support/FrameTestMain.h"
#include "tests/support/SkipOrFailOnCi.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>
#include <memory>

namespace {

bool QtTranslationInstalled(const QString& language) {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                             QStringLiteral("/qtbase_%1.qm").arg(language));
}

QStringList EditMenuTexts() {
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(u'\t', 0, 0); // without the shortcut
        }
    }
    return texts;
}

} // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void editMenuFollowsTheUserLocale();
    void editMenuForLocale_data();
    void editMenuForLocale();
};

void QtTranslationTest::editMenuFollowsTheUserLocale() {
    if (!QtTranslationInstalled(QStringLiteral("uk"))) {
        SKIP_OR_FAIL_ON_CI("Qt's Ukrainian translation is not installed (qt6-translations-l10n)");
    }
    QCOMPARE(QLocale::system().name(), QStringLiteral("uk_UA"));
    const QStringList texts = EditMenuTexts();
    QCOMPARE(texts.value(0), QStringLiteral("&Повернути"));
    QVERIFY2(texts.contains(QStringLiteral("&Копіювати")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Виділити все")), qPrintable(texts.join(u'|')));
}

void QtTranslationTest::editMenuForLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("undo");
    QTest::newRow("German") << "de_DE"
                            << "de"
                            << "&Rückgängig";
    QTest::newRow("Ukrainian") << "uk_UA"
                               << "uk"
                               << "&Повернути";
    // No translation: Qt's texts stay as Qt writes them.
    QTest::newRow("C") << "C" << QString() << "&Undo";
}

void QtTranslationTest::editMenuForLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, undo);
    if (!language.isEmpty() && !QtTranslationInstalled(language)) {
        SKIP_OR_FAIL_ON_CI(
            "Qt's translation for this language is not installed (qt6-translations-l10n)");
    }
    // The frame's own translator for the user's locale goes first, so that the
    // locale under test decides.
    QTranslator* frameTranslator = qApp->findChild<QTranslator*>();
    if (frameTranslator != nullptr) {
        QCoreApplication::removeTranslator(frameTranslator);
    }
    QTranslator* translator = DesktopIntegration::InstallQtTranslations(*qApp, QLocale(locale));
    QCOMPARE(translator != nullptr, !language.isEmpty());
    const QString shown = EditMenuTexts().value(0);
    delete translator;
    if (frameTranslator != nullptr) {
        QCoreApplication::installTranslator(frameTranslator);
    }
    QCOMPARE(shown, undo);
}

MEAN_FRAME_TEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
