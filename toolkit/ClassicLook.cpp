/*
 * Gives a Qt application a fixed grey look by setting a font substitution, the "Windows" widget
 * style and a palette of constant colours. Apply does this application-wide, taking the colours
 * from a helper that builds the palette afresh on each call.
 */
#include "toolkit/ClassicLook.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ClassicLook {
namespace {

// Active and Inactive get identical colours, so a window's controls do not change colour when it
// loses activation.
QPalette ClassicPalette() {
    const QColor face(192, 192, 192);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        // The style shades raised and sunken edges with these roles, which run from 255 through
        // 223 and 128 down to 0 around the face's 192.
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
    // Only these four Disabled roles are set; the others keep what a default-constructed QPalette
    // supplies. Base becomes the face colour, so a disabled field blends into its surroundings.
    const QColor grey(128, 128, 128);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

} // namespace

void Apply(QApplication& application) {
    // Qt consults the substitute only when the requested family is not available.
    QFont::insertSubstitution(kWindowFaceName, kSubstituteFaceName);
    // The factory returns null for a style it does not know; the current style then stays and the
    // palette is still applied.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        // The application takes ownership of the style.
        application.setStyle(style);
    }
    // Set after the style, so these colours take precedence over the style's standard palette.
    application.setPalette(ClassicPalette());
}

} // namespace ClassicLook
