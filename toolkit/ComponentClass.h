#pragma once

#include "toolkit/Events.h"
#include "toolkit/TGraphic.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QWidget;

// One kind of component as a window description knows it: its class name, how
// to make one, the properties and events the description may set, and what it
// does once the form is laid out. Each component keeps its own table (Class()),
// next to the code it describes.
class ComponentClass {
public:
    // How a property takes its value. The form reader turns the description's
    // value into the kind a setter names, with the reader's own checks.
    using SetText = std::function<void(QWidget&, const QString&)>;
    using SetBoolean = std::function<void(QWidget&, bool)>;
    using SetSmallInteger = std::function<void(QWidget&, int)>;
    using SetColor = std::function<void(QWidget&, const QColor&)>;
    using SetPicture = std::function<void(QWidget&, std::unique_ptr<TGraphic>)>;
    // A place among the form's tab stops, which the reader orders once every
    // control exists.
    struct TabStop {};
    using SetNotifyEvent = std::function<void(QWidget&, TNotifyEvent)>;
    using SetMouseEvent = std::function<void(QWidget&, TMouseEvent)>;
    using Setter = std::variant<SetText, SetBoolean, SetSmallInteger, SetColor, SetPicture, TabStop,
                                SetNotifyEvent, SetMouseEvent>;

    struct Property {
        QString name;
        Setter set;
    };

    // A kind whose controls are made by the reader, as children of the client area.
    template <class Control>
    static ComponentClass Of(QString name, std::vector<Property> properties,
                             void (Control::*afterLayout)() = nullptr) {
        ComponentClass kind{std::move(name),
                            [](QWidget* parent) { return new Control(parent); },
                            std::move(properties),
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
