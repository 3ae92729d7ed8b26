/*
 * Looks a colour name up first among fixed values, then among palette roles. Names must match
 * exactly, including case; an unknown one gives an empty result, which the caller has to handle.
 */
#include "toolkit/description/StandardColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace StandardColors {

std::optional<QColor> Find(const QString& name) {
    static const std::pair<const char16_t*, QRgb> fixed[] = {
        {u"clBlack", qRgb(0, 0, 0)},        {u"clWhite", qRgb(255, 255, 255)},
        {u"clYellow", qRgb(255, 255, 0)},   {u"clRed", qRgb(255, 0, 0)},
        {u"clLime", qRgb(0, 255, 0)},       {u"clBlue", qRgb(0, 0, 255)},
        {u"clSilver", qRgb(192, 192, 192)}, {u"clGray", qRgb(128, 128, 128)},
    };
    for (const auto& [colorName, rgb] : fixed) {
        if (name == QStringView(colorName)) {
            return QColor(rgb);
        }
    }
    // The table holds roles, not colours, so each call reads the palette as it is then; a colour
    // already returned does not follow later changes. clWindow is the Base role, the background of
    // input fields, not QPalette::Window.
    static const std::pair<const char16_t*, QPalette::ColorRole> system[] = {
        {u"clWindowText", QPalette::WindowText},
        {u"clWindow", QPalette::Base},
        {u"clBtnFace", QPalette::Button},
        {u"clBtnText", QPalette::ButtonText},
    };
    for (const auto& [colorName, role] : system) {
        if (name == QStringView(colorName)) {
            return QGuiApplication::palette().color(role);
        }
    }
    return std::nullopt;
}

} // namespace StandardColors
