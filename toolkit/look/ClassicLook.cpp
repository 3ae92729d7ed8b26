#include "toolkit/look/ClassicLook.h"

#include "platform/Platform.h"
#include "platform/SettingsAnnouncements.h"
#include "platform/SystemColours.h"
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

// The classic colour scheme, in the system's colours for controls.
QPalette ClassicPalette(const Platform::SystemColours& colours) {
    const QColor face(colours.buttonFace);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Light, QColor(colours.buttonHighlight));
        palette.setColor(group, QPalette::Midlight, QColor(colours.buttonLight));
        palette.setColor(group, QPalette::Dark, QColor(colours.buttonShadow));
        palette.setColor(group, QPalette::Mid, QColor(colours.buttonShadow));
        palette.setColor(group, QPalette::Shadow, QColor(colours.darkShadow));
        palette.setColor(group, QPalette::Base, QColor(colours.window));
        palette.setColor(group, QPalette::AlternateBase, face);
        palette.setColor(group, QPalette::Text, QColor(colours.windowText));
        palette.setColor(group, QPalette::WindowText, QColor(colours.windowText));
        palette.setColor(group, QPalette::ButtonText, QColor(colours.buttonText));
        palette.setColor(group, QPalette::BrightText, QColor(colours.buttonHighlight));
        palette.setColor(group, QPalette::Highlight, QColor(colours.highlight));
        palette.setColor(group, QPalette::HighlightedText, QColor(colours.highlightText));
        palette.setColor(group, QPalette::ToolTipBase, QColor(colours.infoBackground));
        palette.setColor(group, QPalette::ToolTipText, QColor(colours.infoText));
    }
    const QColor grey(colours.grayText);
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
    const QString face = InstalledFamily(QString::fromLatin1(kWindowFaceName));
    if (SpelledAsInstalled(face).isEmpty()) {
        return;
    }
    font.setFamily(face);
    application.setFont(font);
}

} // namespace

QStringList WindowFaceStandIns() {
    QStringList faces;
    for (const std::u16string& face : Platform::ClassicWindowFaceStandIns()) {
        faces.append(QString::fromStdU16String(face));
    }
    return faces;
}

QString InstalledFamily(const QString& family) {
    // The installed fonts do not change while the program runs; each name is
    // looked up once.
    static QHash<QString, QString> resolved;
    if (const auto known = resolved.constFind(family); known != resolved.constEnd()) {
        return *known;
    }
    QString result;
    const QStringList substitutes = QFont::substitutes(family);
    for (auto substitute = substitutes.begin(); result.isEmpty() && substitute != substitutes.end();
         ++substitute) {
        result = SpelledAsInstalled(*substitute);
    }
    if (result.isEmpty()) {
        result = SpelledAsInstalled(family);
    }
    if (result.isEmpty()) {
        result = family;
    }
    resolved.insert(family, result);
    return result;
}

void Apply(QApplication& application) {
    QFont::insertSubstitutions(kWindowFaceName, WindowFaceStandIns());
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        application.setStyle(new ClassicStyle(style));
    }
    application.setPalette(ClassicPalette(Platform::ReadSystemColours()));
    // A colour scheme chosen while the program runs reaches every control at once.
    Platform::WatchSystemColours([] {
        if (QCoreApplication::instance() != nullptr) {
            QApplication::setPalette(ClassicPalette(Platform::ReadSystemColours()));
        }
    });
    DefaultFontInWindowFace(application);
}

} // namespace ClassicLook
