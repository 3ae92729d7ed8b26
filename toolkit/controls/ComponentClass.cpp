/*
 * Builds the property tables that controls share and looks up entries by name. Each entry pairs a
 * name with a setter, whose variant alternative fixes the kind of value, and with limits that the
 * setters do not check themselves. Geometry and font setters read the widget's current state,
 * change one part and write the whole back, so properties applied one after another keep each
 * other's effect.
 */
#include "toolkit/controls/ComponentClass.h"

#include "toolkit/look/ClassicLook.h"

#include <QPalette>
#include <QWidget>

namespace {

// A property that changes one thing of the widget's font.
ComponentClass::Property FontProperty(QString name, ComponentClass::Setter set,
                                      ComponentClass::Limits limits = {}) {
    return {std::move(name), std::move(set), std::move(limits)};
}

// Every font property, even one that leaves the font as it is, gives the
// widget a font of its own, as ParentFont = False says.
template <class Change> auto ChangingFont(Change change) {
    // The change is captured by value because the setter outlives this call; the generic value
    // parameter lets one wrapper serve text, numbers, colours and name lists.
    return [change](QWidget& widget, const auto& value) {
        QFont font = widget.font();
        change(font, widget, value);
        widget.setFont(font);
    };
}

} // namespace

// The match is exact and case-sensitive, and the first entry wins, so a later duplicate is never
// reached. The result points into the vector and is invalidated when that reallocates.
const ComponentClass::Property* ComponentClass::Find(const QString& propertyName) const {
    for (const Property& property : properties) {
        if (property.name == propertyName) {
            return &property;
        }
    }
    return nullptr;
}

std::vector<ComponentClass::Property>
ComponentClass::GeometryProperties(std::function<QRect(QWidget&)> rect,
                                   std::function<void(QWidget&, QRect)> setRect) {
    // Moving Left or Top keeps the size, while Width and Height keep the top left corner: a 100 by
    // 20 rectangle at x 10 given Left 30 is still 100 wide.
    const auto edge = [rect, setRect](void (QRect::*move)(int)) {
        return SetSmallInteger([rect, setRect, move](QWidget& widget, int value) {
            QRect changed = rect(widget);
            (changed.*move)(value);
            setRect(widget, changed);
        });
    };
    return {
        {QStringLiteral("Left"), edge(&QRect::moveLeft)},
        {QStringLiteral("Top"), edge(&QRect::moveTop)},
        {QStringLiteral("Width"), edge(&QRect::setWidth)},
        {QStringLiteral("Height"), edge(&QRect::setHeight)},
    };
}

// A Font.Height of -13 becomes a pixel size of 13; the range excludes zero and positive heights,
// since QFont needs a pixel size above zero.
std::vector<ComponentClass::Property> ComponentClass::FontProperties() {
    return {
        FontProperty(QStringLiteral("Font.Name"),
                     SetText(ChangingFont([](QFont& font, QWidget&, const QString& family) {
                         font.setFamily(ClassicLook::InstalledFamily(family));
                     }))),
        // The character height, written negative.
        FontProperty(QStringLiteral("Font.Height"),
                     SetSmallInteger(ChangingFont(
                         [](QFont& font, QWidget&, int height) { font.setPixelSize(-height); })),
                     Range(-32768, -1, QStringLiteral("needs a character height (negative)"))),
        FontProperty(QStringLiteral("Font.Style"),
                     SetNames(ChangingFont([](QFont& font, QWidget&, const QStringList& styles) {
                         // The list is the complete set, so a style it omits is switched off and
                         // an empty list clears all four.
                         font.setBold(styles.contains(u"fsBold"));
                         font.setItalic(styles.contains(u"fsItalic"));
                         font.setUnderline(styles.contains(u"fsUnderline"));
                         font.setStrikeOut(styles.contains(u"fsStrikeOut"));
                     })),
                     OneOf({QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                            QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")},
                           QStringLiteral("names an unknown style"))),
        FontProperty(QStringLiteral("Font.Color"),
                     SetColor(ChangingFont([](QFont&, QWidget& widget, const QColor& color) {
                         // The colour lives in the widget's palette, not in its font, so the font
                         // written back afterwards is unchanged.
                         QPalette palette = widget.palette();
                         palette.setColor(QPalette::WindowText, color);
                         widget.setPalette(palette);
                     }))),
        // Text is Unicode throughout; the one character set there is.
        FontProperty(QStringLiteral("Font.Charset"),
                     SetName{ChangingFont([](QFont&, QWidget&, const QString&) {})},
                     OneOf({QStringLiteral("DEFAULT_CHARSET")},
                           QStringLiteral("supports DEFAULT_CHARSET only"))),
    };
}

std::vector<ComponentClass::Property> ComponentClass::ControlProperties() {
    std::vector<Property> properties =
        GeometryProperties([](QWidget& control) { return control.geometry(); },
                           [](QWidget& control, QRect geometry) { control.setGeometry(geometry); });
    for (Property& font : FontProperties()) {
        properties.push_back(std::move(font));
    }
    properties.push_back({QStringLiteral("ParentFont"), ParentFont{}});
    return properties;
}
