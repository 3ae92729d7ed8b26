#pragma once

#include "toolkit/controls/Events.h"
#include "toolkit/pictures/TGraphic.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QWidget;

// One kind of component as a window description knows it: its class name, how
// to make one, the properties and events the description may set, and what it
// does once the form is laid out. Each component keeps its own table (Class()),
// next to the code it describes; the properties every control has (position,
// size, font) come from ControlProperties(), which each control's table extends.
class ComponentClass {
public:
    // How a property takes its value. The form reader turns the description's
    // value into the kind a setter names, with the reader's own checks.
    using SetText = std::function<void(QWidget&, const QString&)>;
    using SetBoolean = std::function<void(QWidget&, bool)>;
    using SetSmallInteger = std::function<void(QWidget&, int)>;
    using SetColor = std::function<void(QWidget&, const QColor&)>;
    using SetPicture = std::function<void(QWidget&, std::unique_ptr<TGraphic>)>;
    // One of the property's names (Limits::names).
    struct SetName {
        std::function<void(QWidget&, const QString&)> set;
    };
    // A set of the property's names (Limits::names).
    using SetNames = std::function<void(QWidget&, const QStringList&)>;
    // A place among the form's tab stops, which the reader orders once every
    // control exists.
    struct TabStop {};
    // Whether the control takes the form's font; the reader checks it against
    // the font properties once the control is read.
    struct ParentFont {};
    using SetNotifyEvent = std::function<void(QWidget&, TNotifyEvent)>;
    using SetMouseEvent = std::function<void(QWidget&, TMouseEvent)>;
    using Setter = std::variant<SetText, SetBoolean, SetSmallInteger, SetColor, SetPicture, SetName,
                                SetNames, TabStop, ParentFont, SetNotifyEvent, SetMouseEvent>;

    // What a property accepts beyond its kind of value, and what the reader
    // says of a value outside it.
    struct Limits {
        // A whole number's range (SetSmallInteger).
        int lowest = -32768;
        int highest = 32767;
        // The names allowed (SetName, SetNames).
        QStringList names;
        // For a value outside the limits, e.g. "needs a character height
        // (negative)"; a set's unknown name is appended to it.
        QString refusal;
    };
    // Whole numbers from `lowest` to `highest`.
    static Limits Range(int lowest, int highest, QString refusal) {
        return {lowest, highest, {}, std::move(refusal)};
    }
    // The names given, and no others.
    static Limits OneOf(QStringList names, QString refusal) {
        return {-32768, 32767, std::move(names), std::move(refusal)};
    }

    struct Property {
        QString name;
        Setter set;
        Limits limits = {};
    };

    // Left, Top, Width and Height, each moving one edge of the rectangle that
    // `rect` reads and `setRect` writes.
    static std::vector<Property> GeometryProperties(std::function<QRect(QWidget&)> rect,
                                                    std::function<void(QWidget&, QRect)> setRect);
    // Font.Name, Font.Height, Font.Style, Font.Color and Font.Charset of any widget.
    static std::vector<Property> FontProperties();
    // What every control has: its geometry, its font and ParentFont.
    static std::vector<Property> ControlProperties();

    // A kind whose controls are made by the reader, as children of the client
    // area: the control properties, extended by the kind's own.
    template <class Control>
    static ComponentClass Of(QString name, std::vector<Property> properties,
                             void (Control::*afterLayout)() = nullptr) {
        std::vector<Property> all = ControlProperties();
        all.insert(all.end(), properties.begin(), properties.end());
        ComponentClass kind{std::move(name),
                            [](QWidget* parent) { return new Control(parent); },
                            std::move(all),
                            {}};
        if (afterLayout != nullptr) {
            kind.afterLayout = [afterLayout](QWidget& control) {
                (static_cast<Control&>(control).*afterLayout)();
            };
        }
        return kind;
    }

    const Property* Find(const QString& propertyName) const;

    QString name;
    std::function<QWidget*(QWidget* parent)> create;
    std::vector<Property> properties;
    // Runs once the form is adapted to the screen: controls that size
    // themselves measure here.
    std::function<void(QWidget&)> afterLayout;
};

// Setters made from a component's own member functions and event fields.
namespace Published {

template <class C> ComponentClass::Setter Value(void (C::*set)(const QString&)) {
    return ComponentClass::Setter(
        std::in_place_type<ComponentClass::SetText>,
        [set](QWidget& control, const QString& value) { (static_cast<C&>(control).*set)(value); });
}

template <class C> ComponentClass::Setter Value(void (C::*set)(bool)) {
    return ComponentClass::Setter(
        std::in_place_type<ComponentClass::SetBoolean>,
        [set](QWidget& control, bool value) { (static_cast<C&>(control).*set)(value); });
}

template <class C> ComponentClass::Setter Value(void (C::*set)(int)) {
    return ComponentClass::Setter(
        std::in_place_type<ComponentClass::SetSmallInteger>,
        [set](QWidget& control, int value) { (static_cast<C&>(control).*set)(value); });
}

template <class C> ComponentClass::Setter Value(void (C::*set)(const QColor&)) {
    return ComponentClass::Setter(
        std::in_place_type<ComponentClass::SetColor>,
        [set](QWidget& control, const QColor& value) { (static_cast<C&>(control).*set)(value); });
}

template <class C> ComponentClass::Setter Value(void (C::*set)(std::unique_ptr<TGraphic>)) {
    return ComponentClass::Setter(std::in_place_type<ComponentClass::SetPicture>,
                                  [set](QWidget& control, std::unique_ptr<TGraphic> value) {
                                      (static_cast<C&>(control).*set)(std::move(value));
                                  });
}

template <class C> ComponentClass::Setter Event(TNotifyEvent C::*field) {
    return ComponentClass::Setter(std::in_place_type<ComponentClass::SetNotifyEvent>,
                                  [field](QWidget& control, TNotifyEvent handler) {
                                      static_cast<C&>(control).*field = std::move(handler);
                                  });
}

template <class C> ComponentClass::Setter Event(TMouseEvent C::*field) {
    return ComponentClass::Setter(std::in_place_type<ComponentClass::SetMouseEvent>,
                                  [field](QWidget& control, TMouseEvent handler) {
                                      static_cast<C&>(control).*field = std::move(handler);
                                  });
}

} // namespace Published
