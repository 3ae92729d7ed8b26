/*
 * Applies a parsed description to a form and creates the form's controls. Each property goes
 * through ApplyProperty, which looks it up in the class's table, to ApplyValue, which checks the
 * value and calls the setter. Some results wait in members until all controls exist: tabOrder_ for
 * ApplyTabOrder, created_ for MeasureAutoSizedControls. Neither list is emptied, so a reader
 * serves one call of Read. Faults are thrown as EParserError, which leaves the form partly built.
 */
#include "toolkit/description/FormReader.h"

#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/controls/ComponentClasses.h"
#include "toolkit/controls/TForm.h"
#include "toolkit/description/EParserError.h"
#include "toolkit/description/LayoutScaling.h"
#include "toolkit/description/StandardColors.h"
#include "toolkit/look/ClassicLook.h"
#include "toolkit/pictures/PictureRecord.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDefaultCharacterHeight = 11;

// A layout is made on a screen: from half to ten times the classic 96 dots
// per inch, and with a line of text at least one pixel high (the two are
// divisors of the adaptation to the screen).

[[noreturn]] void FailAt(int line, const QString& what) {
    throw EParserError(line, what);
}

// The message starts with the property's name, so `what` continues the sentence, as in "Left is
// out of range".
[[noreturn]] void Fail(const DfmProperty& property, const QString& what) {
    FailAt(property.line, property.name + u' ' + what);
}

qint64 IntegerOf(const DfmProperty& property) {
    if (property.value.kind != DfmValue::Kind::Integer) {
        Fail(property, QStringLiteral("needs a whole number"));
    }
    return property.value.integer;
}

// Keeps to the range of a signed 16-bit number, so the narrowing cast loses nothing; a property's
// own limits are checked later, in ApplyValue.
int SmallIntegerOf(const DfmProperty& property) {
    const qint64 value = IntegerOf(property);
    if (value < -32768 || value > 32767) {
        Fail(property, QStringLiteral("is out of range"));
    }
    return static_cast<int>(value);
}

QString StringOf(const DfmProperty& property) {
    if (property.value.kind != DfmValue::Kind::String) {
        Fail(property, QStringLiteral("needs a text"));
    }
    return property.value.text;
}

QString IdentifierOf(const DfmProperty& property) {
    if (property.value.kind != DfmValue::Kind::Identifier) {
        Fail(property, QStringLiteral("needs a name"));
    }
    return property.value.text;
}

// The comparison is case-sensitive: "true" is refused.
bool BooleanOf(const DfmProperty& property) {
    const QString word = IdentifierOf(property);
    if (word == u"True") {
        return true;
    }
    if (word == u"False") {
        return false;
    }
    Fail(property, QStringLiteral("needs True or False"));
}

QColor ColorOf(const DfmProperty& property) {
    const std::optional<QColor> color = StandardColors::Find(IdentifierOf(property));
    if (!color) {
        Fail(property, QStringLiteral("names an unknown colour"));
    }
    return *color;
}

// A set whose every name the property allows.
QStringList NamesOf(const DfmProperty& property, const ComponentClass::Limits& limits) {
    if (property.value.kind != DfmValue::Kind::Set) {
        Fail(property, QStringLiteral("needs a set"));
    }
    for (const QString& name : property.value.set) {
        if (!limits.names.contains(name)) {
            Fail(property, limits.refusal + u' ' + name);
        }
    }
    return property.value.set;
}

// Binds a handler to an event of the same signature; false for any other pair.
bool BindHandler(QWidget& control, const ComponentClass::Setter& set, const TForm::Method& method) {
    // At most one of the two pointers is set, as a variant holds one alternative; when both are
    // null, the result is false.
    const auto* notify = std::get_if<ComponentClass::SetNotifyEvent>(&set);
    const auto* mouse = std::get_if<ComponentClass::SetMouseEvent>(&set);
    if (notify != nullptr && std::holds_alternative<TNotifyEvent>(method)) {
        (*notify)(control, std::get<TNotifyEvent>(method));
    } else if (mouse != nullptr && std::holds_alternative<TMouseEvent>(method)) {
        (*mouse)(control, std::get<TMouseEvent>(method));
    } else {
        return false;
    }
    return true;
}

} // namespace

FormReader::FormReader(TForm& form, AttachmentSource attachments, int screenDpi)
    : form_(form), attachments_(std::move(attachments)), screenDpi_(screenDpi) {}

// The order matters: the form's properties come before the controls, and the tab order, scaling
// and self-sizing need every control to exist. Binding the fields comes last, when each control
// has been registered under its name.
void FormReader::Read(const DfmObject& description) {
    scalingLine_ = description.line;
    // The classic default, for a description that does not name the font.
    QFont windowFont(
        ClassicLook::InstalledFamily(QString::fromLatin1(ClassicLook::kWindowFaceName)));
    windowFont.setPixelSize(kDefaultCharacterHeight);
    form_.setFont(windowFont);
    form_.SetDesignedFrame(QRect(0, 0, 0, 0));
    for (const DfmProperty& property : description.properties) {
        ApplyProperty(form_, TForm::Class(), property, QStringLiteral("the form"));
        // From here on a scaling fault points at the line that set the height, not at the form's
        // first line.
        if (property.name == u"TextHeight") {
            scalingLine_ = property.line;
        }
    }
    for (const DfmObject& child : description.children) {
        ReadControl(child);
    }
    ApplyTabOrder();
    AdaptToResolution();
    MeasureAutoSizedControls();
    Accessibility::NameEditsByCaptions(form_.ClientArea());
    // A missing control has no line in the description, so this error is built without one.
    if (const QString missing = form_.BindPublishedFields(); !missing.isEmpty()) {
        throw EParserError(
            (QStringLiteral("Window description lacks ") + missing).toStdU16String());
    }
}

// Controls are placed flat in the client area: one that owns others is refused, as is a name
// already taken, since components are looked up by name.
void FormReader::ReadControl(const DfmObject& object) {
    if (!object.children.empty()) {
        FailAt(object.line, object.name + QStringLiteral(" cannot own controls"));
    }
    if (form_.FindComponent(object.name) != nullptr) {
        FailAt(object.line, object.name + QStringLiteral(" is named twice"));
    }
    const ComponentClass* kind = ComponentClasses::Find(object.className);
    if (kind == nullptr || !kind->create) {
        FailAt(object.line,
               QStringLiteral("class ") + object.className + QStringLiteral(" not found"));
    }
    QWidget* control = kind->create(form_.ClientArea());
    control->setObjectName(object.name);
    // Reset for each control, or the ParentFont of the previous one would carry over; a control
    // that does not mention it counts as using the parent's font.
    parentFont_ = true;
    for (const DfmProperty& property : object.properties) {
        ApplyProperty(*control, *kind, property, object.name);
    }
    // WA_SetFont tells that the control was given a font of its own. Equal values are the
    // contradiction: ParentFont true with an own font, or false without one.
    if (parentFont_ == control->testAttribute(Qt::WA_SetFont)) {
        FailAt(object.line, object.name + QStringLiteral(" has ParentFont and Font disagreeing"));
    }
    control->show();
    form_.AddComponent(object.name, control);
    created_.emplace_back(control, kind);
}

// Every property a description sets goes here: the kind's table names it and
// says what value it takes.
void FormReader::ApplyProperty(QWidget& target, const ComponentClass& kind,
                               const DfmProperty& property, const QString& owner) {
    const ComponentClass::Property* published = kind.Find(property.name);
    if (published == nullptr) {
        Fail(property, QStringLiteral("is not a property of ") + owner);
    }
    ApplyValue(target, *published, property);
}

// Gives the setter the description's value in the kind it takes, within the
// property's limits.
void FormReader::ApplyValue(QWidget& target, const ComponentClass::Property& published,
                            const DfmProperty& property) {
    using C = ComponentClass;
    // The alternative held by the setter decides which value is accepted. The last branch takes
    // whatever is left as an event, so a new alternative needs a branch of its own above it;
    // otherwise BindHandler refuses it.
    const C::Setter& set = published.set;
    const C::Limits& limits = published.limits;
    if (const auto* text = std::get_if<C::SetText>(&set)) {
        (*text)(target, StringOf(property));
    } else if (const auto* boolean = std::get_if<C::SetBoolean>(&set)) {
        (*boolean)(target, BooleanOf(property));
    } else if (const auto* integer = std::get_if<C::SetSmallInteger>(&set)) {
        const int value = SmallIntegerOf(property);
        // Both limits are themselves allowed values.
        if (value < limits.lowest || value > limits.highest) {
            Fail(property, limits.refusal);
        }
        (*integer)(target, value);
    } else if (const auto* color = std::get_if<C::SetColor>(&set)) {
        (*color)(target, ColorOf(property));
    } else if (const auto* name = std::get_if<C::SetName>(&set)) {
        const QString word = IdentifierOf(property);
        if (!limits.names.contains(word)) {
            Fail(property, limits.refusal);
        }
        name->set(target, word);
    } else if (const auto* names = std::get_if<C::SetNames>(&set)) {
        (*names)(target, NamesOf(property, limits));
    } else if (const auto* picture = std::get_if<C::SetPicture>(&set)) {
        if (property.value.kind != DfmValue::Kind::Attachment) {
            Fail(property, QStringLiteral("needs binary data"));
        }
        // The picture record's stream is shared by the picture, not copied.
        (*picture)(target, PictureRecord::Read(attachments_(property.value.text)));
    } else if (std::holds_alternative<C::TabStop>(set)) {
        // Only noted here, because the neighbours in the tab order may not have been created yet.
        tabOrder_.emplace_back(IntegerOf(property), &target);
    } else if (std::holds_alternative<C::ParentFont>(set)) {
        // Sets nothing on the control; ReadControl compares it with the control's font after the
        // last property.
        parentFont_ = BooleanOf(property);
    } else {
        BindEvent(target, set, property);
    }
}

void FormReader::BindEvent(QWidget& control, const ComponentClass::Setter& set,
                           const DfmProperty& property) {
    // The description gives the handler by name; the form resolves it to a method, whose signature
    // must then match the event's.
    const TForm::Method* method = form_.FindMethod(IdentifierOf(property));
    if (method == nullptr) {
        Fail(property, QStringLiteral("names a method the form does not have"));
    }
    if (!BindHandler(control, set, *method)) {
        Fail(property, QStringLiteral("cannot be bound to ") + property.value.text);
    }
}

void FormReader::ApplyTabOrder() {
    // A stable sort keeps controls with equal numbers in the order written.
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links each control to the one before it: numbers 2, 0, 1 for C, A, B give the pairs A-B and
    // B-C. With fewer than two entries nothing happens.
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
    }
}

// Scales in two steps: the form's font by the ratio of resolutions, then the controls by the ratio
// of the line height that font really has to the designed one. The second ratio can only be
// measured once the first step is done.
void FormReader::AdaptToResolution() {
    const int designDpi = form_.PixelsPerInch();
    if (screenDpi_ != designDpi) {
        QFont font = form_.font();
        // ScaleFontHeight is given the height as a negative number, so the sign is turned before
        // and after. From 96 to 120 dots per inch, 11 pixels become -13.75, rounded to -14, and so
        // 14.
        font.setPixelSize(
            -LayoutScaling::ScaleFontHeight(-font.pixelSize(), screenDpi_, designDpi));
        form_.setFont(font);
    }
    const int lineHeight = QFontMetrics(form_.font()).height();
    const int designLineHeight = form_.TextHeight();
    if (lineHeight == designLineHeight) {
        return;
    }
    // Checked for all controls before the first is moved, so a refused layout leaves none of them
    // rescaled.
    CheckScaledExtent(lineHeight, designLineHeight);
    for (const auto& [name, control] : form_.Components()) {
        control->setGeometry(
            LayoutScaling::ScaleByEdges(control->geometry(), lineHeight, designLineHeight));
        // Controls without a font of their own inherit the form's, which is already scaled; only
        // own fonts need rescaling here.
        if (control->testAttribute(Qt::WA_SetFont)) {
            QFont font = control->font();
            font.setPixelSize(LayoutScaling::ScaleOwnFontHeight(font.pixelSize(), screenDpi_,
                                                                lineHeight, designLineHeight));
            control->setFont(font);
        }
    }
}

// A line height far below the font's (TextHeight = 1 with a large font) would
// scale the controls past any window's coordinates.
void FormReader::CheckScaledExtent(int lineHeight, int designLineHeight) const {
    const double scale = static_cast<double>(lineHeight) / designLineHeight;
    for (const auto& [name, control] : form_.Components()) {
        const QRect edges = control->geometry();
        // The edge is x plus width because QRect::right() lies one pixel short of it. Absolute
        // values cover controls placed at negative coordinates.
        const int farthest =
            std::max({std::abs(edges.left()), std::abs(edges.top()),
                      std::abs(edges.x() + edges.width()), std::abs(edges.y() + edges.height())});
        // QWIDGETSIZE_MAX is 16777215: an edge at 65534 passes when scaled 256 times (16776704)
        // and is refused at 257 times (16842238).
        if (farthest * scale > QWIDGETSIZE_MAX) {
            FailAt(scalingLine_, QStringLiteral("TextHeight %1 scales %2 beyond the largest window")
                                     .arg(designLineHeight)
                                     .arg(name));
        }
    }
}

// Runs after the scaling, so that a size a control works out from its final font is not scaled
// once more.
void FormReader::MeasureAutoSizedControls() {
    for (const auto& [control, kind] : created_) {
        if (kind->afterLayout) {
            kind->afterLayout(*control);
        }
    }
}
