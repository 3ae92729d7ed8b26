#include "toolkit/look/ClassicLook.h"

#include "toolkit/look/ClassicStyle.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ClassicLook {
namespace {

QPalette ClassicPalette() {
    const QColor face(192, 192, 192);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Light, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(group, QPalette::Mid, QColor(128, 128, 128));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::AlternateBase, face);
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
        palette.setColor(group, QPalette::WindowText, QColor(0, 0, 0));
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 0));
        palette.setColor(group, QPalette::BrightText, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, QColor(0, 0, 0));
    }
    const QColor grey(128, 128, 128);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

// The installed family of that name as the database spells it, or nothing.
// The database's own list is read, as Qt's family queries ask fontconfig each time.
QString SpelledAsInstalled(const QString& name) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : installed) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
            return candidate;
        }
    }
    return QString();
}

// Qt's own default font, for a desktop that names none, is "Sans Serif": a
// name no font file carries, so the first text laid out in it (by each edit
// before it takes the form's font, by a message box, a menu) has fontconfig
// sort its fallback fonts. Fontconfig's pick for it is the window face, which
// is named instead; a desktop's own font stays.
void DefaultFontInWindowFace(QApplication& application) {
    QFont font = QApplication::font();
    if (font.family() != u"Sans Serif") {
        return;
    }
    const QString face = SpelledAsInstalled(QString::fromLatin1(kSubstituteFaceName));
    if (face.isEmpty()) {
        return;
    }
    font.setFamily(face);
    application.setFont(font);
}

} // namespace

QString InstalledFamily(const QString& family) {
    // The installed fonts do not change while the program runs; each name is
    // looked up once.
    static QHash<QString, QString> resolved;
    if (const auto known = resolved.constFind(family); known != resolved.constEnd()) {
        return *known;
    }
    QString result = SpelledAsInstalled(family);
    const QStringList substitutes = QFont::substitutes(family);
    for (auto substitute = substitutes.begin(); result.isEmpty() && substitute != substitutes.end();
         ++substitute) {
        result = SpelledAsInstalled(*substitute);
    }
    if (result.isEmpty()) {
        result = family;
    }
    resolved.insert(family, result);
    return result;
}

void Apply(QApplication& application) {
    QFont::insertSubstitution(kWindowFaceName, kSubstituteFaceName);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        application.setStyle(new ClassicStyle(style));
    }
    application.setPalette(ClassicPalette());
    DefaultFontInWindowFace(application);
}

} // namespace ClassicLook
