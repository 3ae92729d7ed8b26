/*
 * Turns a parsed description into live widgets. Read applies the form's own properties, creates
 * each child through the class tables, and then runs the passes that need every control to exist.
 * Values go through the typed checks at the top, and a mismatch ends the reading at once with an
 * EParserError. While the controls are read, tab stops and created controls are collected in
 * members for the later passes. Those passes depend on their order: scaling changes geometry and
 * fonts, so controls that measure themselves must come after it.
 */
#include "toolkit/FormReader.h"

#include "toolkit/Accessibility.h"
#include "toolkit/ClassicLook.h"
#include "toolkit/ComponentClasses.h"
#include "toolkit/EParserError.h"
#include "toolkit/LayoutScaling.h"
#include "toolkit/PictureRecord.h"
#include "toolkit/StandardColors.h"
#include "toolkit/TForm.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

// In pixels; it holds until a Font.Height of the form replaces it.
constexpr int kDefaultCharacterHeight = 11;

// A layout is made on a screen: from half to ten times the classic 96 dots
// per inch, and with a line of text at least one pixel high (the two are
// divisors of the adaptation to the screen).
constexpr int kLowestDesignDpi = 48;
// Both ends are allowed: 48 and 960 pass, 47 and 961 are refused.
constexpr int kHighestDesignDpi = 960;
constexpr int kLowestDesignLineHeight = 1;

[[noreturn]] void FailAt(int line, const QString& what) {
    throw EParserError(line, what);
}

// Puts the property's name before the complaint, as in "TextHeight needs a whole number".
[[noreturn]] void Fail(const DfmProperty& property, const QString& what) {
    FailAt(property.line, property.name + u' ' + what);
}

qint64 IntegerOf(const DfmProperty& property) {
    if (property.value.kind != DfmValue::Kind::Integer) {
        Fail(property, QStringLiteral("needs a whole number"));
    }
    return property.value.integer;
}

// Holds the value to the signed 16-bit range before narrowing, so the cast cannot lose anything.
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

// The two words are matched with their exact case; "true" is an error.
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

// Left, Top, Width and Height move an edge of `rect`; false for any other property.
bool ApplyEdge(QRect& rect, const DfmProperty& property) {
    if (property.name == u"Left") {
        // Moving keeps the size, while setWidth and setHeight keep the top left corner, so the
        // four properties may come in any order.
        rect.moveLeft(SmallIntegerOf(property));
    } else if (property.name == u"Top") {
        rect.moveTop(SmallIntegerOf(property));
    } else if (property.name == u"Width") {
        rect.setWidth(SmallIntegerOf(property));
    } else if (property.name == u"Height") {
        rect.setHeight(SmallIntegerOf(property));
    } else {
        return false;
    }
    return true;
}

bool ApplyGeometryProperty(QWidget& control, const DfmProperty& property) {
    // Starts from the current geometry, so one property changes one edge and the others stay as
    // they were.
    QRect geometry = control.geometry();
    if (!ApplyEdge(geometry, property)) {
        return false;
    }
    control.setGeometry(geometry);
    return true;
}

// Binds a handler to an event of the same signature; false for any other pair.
bool BindHandler(QWidget& control, const ComponentClass::Setter& set, const TForm::Method& method) {
    // The setter and the method are both variants; a handler is assigned only when the two hold
    // the same event signature, since anything else could not be called with the right arguments.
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

// Meant to run once per reader: tabOrder_ and created_ are filled here and not emptied afterwards.
// A fault throws midway, leaving the form with whatever was applied before it.
void FormReader::Read(const DfmObject& description) {
    // The form's line stands in until a TextHeight property supplies a better place to report
    // scaling faults.
    scalingLine_ = description.line;
    // The classic default, for a description that does not name the font.
    QFont windowFont(
        ClassicLook::InstalledFamily(QString::fromLatin1(ClassicLook::kWindowFaceName)));
    // The default must be set before the properties are read, because each Font property alters
    // the font it finds rather than building a new one.
    windowFont.setPixelSize(kDefaultCharacterHeight);
    form_.setFont(windowFont);
    // Edges are gathered here and handed over together after the loop; one that the description
    // omits counts as 0.
    QRect frame(0, 0, 0, 0);
    for (const DfmProperty& property : description.properties) {
        if (!ApplyEdge(frame, property)) {
            ApplyFormProperty(property);
        }
    }
    form_.SetDesignedFrame(frame);
    for (const DfmObject& child : description.children) {
        ReadControl(child);
    }
    // From here on every control exists, which linking tab stops and scaling the layout both need.
    ApplyTabOrder();
    AdaptToResolution();
    // Must follow the adaptation, so that controls measure themselves with their final fonts.
    MeasureAutoSizedControls();
    Accessibility::NameEditsByCaptions(form_.ClientArea());
    form_.BindPublishedFields();
}

// The metric check only validates; PixelsPerInch and TextHeight still go on to the form's table to
// be stored. A property found in that table never falls back to the font handling, so an event
// setter, which ApplyValue declines, ends in the error below.
void FormReader::ApplyFormProperty(const DfmProperty& property) {
    CheckDesignMetric(property);
    const ComponentClass::Property* published = TForm::Class().Find(property.name);
    if (published != nullptr ? ApplyValue(form_, published->set, property)
                             : ApplyFontProperty(&form_, property)) {
        return;
    }
    Fail(property, QStringLiteral("is not a property of the form"));
}

// The resolution and line height the layout was made for.
void FormReader::CheckDesignMetric(const DfmProperty& property) {
    if (property.name == u"PixelsPerInch") {
        const int dpi = SmallIntegerOf(property);
        if (dpi < kLowestDesignDpi || dpi > kHighestDesignDpi) {
            Fail(property, QStringLiteral("needs a resolution from %1 to %2 dots per inch")
                               .arg(kLowestDesignDpi)
                               .arg(kHighestDesignDpi));
        }
    } else if (property.name == u"TextHeight") {
        if (SmallIntegerOf(property) < kLowestDesignLineHeight) {
            Fail(property, QStringLiteral("needs a line height of at least %1 pixel")
                               .arg(kLowestDesignLineHeight));
        }
        // A layout that scales too far is caused by this value, so the later error points at its
        // line.
        scalingLine_ = property.line;
    }
}

// Creates one control, applies its properties in written order and registers it with the form. The
// description is flat: a control with children of its own is refused.
void FormReader::ReadControl(const DfmObject& object) {
    if (!object.children.empty()) {
        FailAt(object.line, object.name + QStringLiteral(" cannot own controls"));
    }
    // Names are the key by which the form finds its components, so a second use is refused before
    // anything is created.
    if (form_.FindComponent(object.name) != nullptr) {
        FailAt(object.line, object.name + QStringLiteral(" is named twice"));
    }
    const ComponentClass* kind = ComponentClasses::Find(object.className);
    // A class may be known and still have no create function; the reader cannot make such a kind,
    // so it is reported like an unknown one.
    if (kind == nullptr || !kind->create) {
        FailAt(object.line,
               QStringLiteral("class ") + object.className + QStringLiteral(" not found"));
    }
    QWidget* control = kind->create(form_.ClientArea());
    control->setObjectName(object.name);
    // A description without ParentFont means the control uses its parent's font.
    bool ownFont = false;
    for (const DfmProperty& property : object.properties) {
        if (property.name == u"ParentFont") {
            ownFont = !BooleanOf(property);
        } else {
            ApplyControlProperty(*control, *kind, property);
        }
    }
    // Qt sets WA_SetFont once a widget is given a font of its own. Font.Height without ParentFont
    // = False therefore fails, and so does ParentFont = False on a control with no font of its
    // own. Checked after the loop because the properties may come in any order.
    if (ownFont != control->testAttribute(Qt::WA_SetFont)) {
        FailAt(object.line, object.name + QStringLiteral(" has ParentFont and Font disagreeing"));
    }
    // Qt does not show a child added to an already visible parent by itself.
    control->show();
    form_.AddComponent(object.name, control);
    // The kind is kept with the control because its afterLayout step runs much later, in
    // MeasureAutoSizedControls.
    created_.emplace_back(control, kind);
}

void FormReader::ApplyControlProperty(QWidget& control, const ComponentClass& kind,
                                      const DfmProperty& property) {
    // Geometry and fonts are handled alike for all controls and come first, so a class table
    // cannot override those names.
    if (ApplyGeometryProperty(control, property) || ApplyFontProperty(&control, property)) {
        return;
    }
    // The prefix alone decides: any name starting with "On" is treated as an event and never
    // reaches the value setters.
    if (property.name.startsWith(u"On")) {
        BindEvent(control, kind, property);
        return;
    }
    const ComponentClass::Property* published = kind.Find(property.name);
    if (published == nullptr || !ApplyValue(control, published->set, property)) {
        Fail(property, QStringLiteral("is not a property of ") + control.objectName());
    }
}

// Gives the setter the description's value in the kind it takes; false for a
// setter that takes no value (an event).
bool FormReader::ApplyValue(QWidget& target, const ComponentClass::Setter& set,
                            const DfmProperty& property) {
    using C = ComponentClass;
    // The setter's type, not the written value, decides how the value is read: a number given to a
    // boolean property is an error, not a conversion.
    if (const auto* text = std::get_if<C::SetText>(&set)) {
        (*text)(target, StringOf(property));
    } else if (const auto* boolean = std::get_if<C::SetBoolean>(&set)) {
        (*boolean)(target, BooleanOf(property));
    } else if (const auto* integer = std::get_if<C::SetSmallInteger>(&set)) {
        (*integer)(target, SmallIntegerOf(property));
    } else if (const auto* color = std::get_if<C::SetColor>(&set)) {
        (*color)(target, ColorOf(property));
    } else if (const auto* picture = std::get_if<C::SetPicture>(&set)) {
        if (property.value.kind != DfmValue::Kind::Attachment) {
            Fail(property, QStringLiteral("needs binary data"));
        }
        // The picture record's stream is shared by the picture, not copied.
        (*picture)(target, PictureRecord::Read(attachments_(property.value.text)));
    } else if (std::holds_alternative<C::TabStop>(set)) {
        // Only recorded here, as later controls may have lower numbers; ApplyTabOrder does the
        // linking. The number is not held to the 16-bit range, since it serves only for sorting.
        tabOrder_.emplace_back(IntegerOf(property), &target);
    } else {
        return false;
    }
    return true;
}

// False means the name is not a font property at all, so the caller can try elsewhere; an unknown
// name after "Font." throws instead.
bool FormReader::ApplyFontProperty(QWidget* control, const DfmProperty& property) {
    if (!property.name.startsWith(u"Font.")) {
        return false;
    }
    // Works on a copy that is set at the end, so a faulty value throws before the control's font
    // changes.
    QFont font = control->font();
    if (property.name == u"Font.Height") {
        const int height = SmallIntegerOf(property);
        // A negative height gives the character size in pixels: -11 becomes a pixel size of 11.
        // Zero and positive heights are refused.
        if (height >= 0) {
            Fail(property, QStringLiteral("needs a character height (negative)"));
        }
        font.setPixelSize(-height);
    } else if (property.name == u"Font.Name") {
        font.setFamily(ClassicLook::InstalledFamily(StringOf(property)));
    } else if (property.name == u"Font.Charset") {
        // The accepted charset changes nothing in the font; it is checked so that any other one is
        // reported.
        if (IdentifierOf(property) != u"DEFAULT_CHARSET") {
            Fail(property, QStringLiteral("supports DEFAULT_CHARSET only"));
        }
    } else if (property.name == u"Font.Color") {
        // A QFont has no colour, so the text colour goes into the palette instead.
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, ColorOf(property));
        control->setPalette(palette);
    } else if (property.name == u"Font.Style") {
        if (property.value.kind != DfmValue::Kind::Set) {
            Fail(property, QStringLiteral("needs a set"));
        }
        const QStringList& styles = property.value.set;
        // The set replaces the whole style: flags it does not list are switched off, and an empty
        // set clears all four.
        font.setBold(styles.contains(u"fsBold"));
        font.setItalic(styles.contains(u"fsItalic"));
        font.setUnderline(styles.contains(u"fsUnderline"));
        font.setStrikeOut(styles.contains(u"fsStrikeOut"));
        for (const QString& style : styles) {
            if (!QStringList{u"fsBold"_qs, u"fsItalic"_qs, u"fsUnderline"_qs, u"fsStrikeOut"_qs}
                     .contains(style)) {
                Fail(property, QStringLiteral("names an unknown style ") + style);
            }
        }
    } else {
        Fail(property, QStringLiteral("is not a font property"));
    }
    control->setFont(font);
    return true;
}

// Two lookups must succeed: the value names a method of the form, and the property names an event
// of the control's class. BindHandler then requires their signatures to agree.
void FormReader::BindEvent(QWidget& control, const ComponentClass& kind,
                           const DfmProperty& property) {
    const TForm::Method* method = form_.FindMethod(IdentifierOf(property));
    if (method == nullptr) {
        Fail(property, QStringLiteral("names a method the form does not have"));
    }
    const ComponentClass::Property* published = kind.Find(property.name);
    if (published == nullptr || !BindHandler(control, published->set, *method)) {
        Fail(property, QStringLiteral("cannot be bound to ") + property.value.text);
    }
}

void FormReader::ApplyTabOrder() {
    // Stable, so controls with equal numbers keep the order in which they were written.
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links neighbours pairwise: stops 2, 0, 1 are sorted and joined as 0 to 1, then 1 to 2. With
    // fewer than two stops there is nothing to link.
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
    }
}

// Works in two steps: the form's font is scaled by resolution, then the controls are scaled by how
// the real line height compares with the designed one.
void FormReader::AdaptToResolution() {
    const int designDpi = form_.PixelsPerInch();
    if (screenDpi_ != designDpi) {
        QFont font = form_.font();
        // The sign is flipped on the way in and out, because the scaling takes heights in the
        // negative form of Font.Height while Qt wants a positive pixel size.
        font.setPixelSize(
            -LayoutScaling::ScaleFontHeight(-font.pixelSize(), screenDpi_, designDpi));
        form_.setFont(font);
    }
    // Measured after the font change, since the ratio must reflect the font actually in use on
    // this screen.
    const int lineHeight = QFontMetrics(form_.font()).height();
    const int designLineHeight = form_.TextHeight();
    if (lineHeight == designLineHeight) {
        return;
    }
    // Checks every control before the first one is moved, so a refused layout is not left half
    // scaled.
    CheckScaledExtent(lineHeight, designLineHeight);
    for (const auto& [name, control] : form_.Components()) {
        control->setGeometry(
            LayoutScaling::ScaleByEdges(control->geometry(), lineHeight, designLineHeight));
        // Controls without a font of their own inherit the form's, which is already scaled;
        // setting one here would cut them off from it.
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
    // Computed in floating point, so the product below cannot overflow an int.
    const double scale = static_cast<double>(lineHeight) / designLineHeight;
    for (const auto& [name, control] : form_.Components()) {
        const QRect edges = control->geometry();
        // Takes absolute values because controls may lie left of or above the origin. The far
        // edges are x plus width and y plus height, as QRect's right() and bottom() are one less.
        const int farthest =
            std::max({std::abs(edges.left()), std::abs(edges.top()),
                      std::abs(edges.x() + edges.width()), std::abs(edges.y() + edges.height())});
        // For example, a far edge at 60000 with a line height of 300 and a TextHeight of 1 gives
        // 18000000, above Qt's limit of 16777215.
        if (farthest * scale > QWIDGETSIZE_MAX) {
            FailAt(scalingLine_, QStringLiteral("TextHeight %1 scales %2 beyond the largest window")
                                     .arg(designLineHeight)
                                     .arg(name));
        }
    }
}

// Goes through the controls in creation order; kinds without an afterLayout step keep the scaled
// geometry.
void FormReader::MeasureAutoSizedControls() {
    for (const auto& [control, kind] : created_) {
        if (kind->afterLayout) {
            kind->afterLayout(*control);
        }
    }
}
