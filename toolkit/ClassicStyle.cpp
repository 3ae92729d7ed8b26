#include "toolkit/ClassicStyle.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <QTransform>

namespace {

// The four shades of a two-pixel bevel: outer top-left, outer bottom-right,
// inner top-left, inner bottom-right.
struct BevelShades {
    QColor outerTopLeft;
    QColor outerBottomRight;
    QColor innerTopLeft;
    QColor innerBottomRight;
};

BevelShades PanelShades(const QPalette& palette, bool sunken) {
    if (sunken) {
        return {palette.dark().color(), palette.light().color(), palette.shadow().color(),
                palette.midlight().color()};
    }
    return {palette.light().color(), palette.shadow().color(), palette.midlight().color(),
            palette.dark().color()};
}

BevelShades ButtonShades(const QPalette& palette, bool sunken) {
    if (sunken) {
        return {palette.shadow().color(), palette.light().color(), palette.dark().color(),
                palette.button().color()};
    }
    return {palette.light().color(), palette.shadow().color(), palette.button().color(),
            palette.dark().color()};
}

bool Opaque(const BevelShades& shades) {
    return shades.outerTopLeft.alpha() == 255 && shades.outerBottomRight.alpha() == 255 &&
           shades.innerTopLeft.alpha() == 255 && shades.innerBottomRight.alpha() == 255;
}

// Where a one-pixel pen at whole coordinates covers exactly the pixels a
// one-pixel fill does: no antialiasing, no scale, whole-pixel offsets, and
// painting that replaces pixels with opaque colours the same either way.
bool SpansMatchStrokes(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const QTransform transform = painter.deviceTransform();
    return device != nullptr && device->devicePixelRatio() == 1.0 &&
           !painter.testRenderHint(QPainter::Antialiasing) && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           transform.type() <= QTransform::TxTranslate &&
           transform.dx() == qRound(transform.dx()) && transform.dy() == qRound(transform.dy());
}

// Below three pixels a side Qt's strokes collapse to points, drawn its own way.
bool SpansCover(const QRect& rect) {
    return rect.width() >= 3 && rect.height() >= 3;
}

// The pixels of Qt's Windows bevel: each shade covers an L of one-pixel lines,
// the outer pair around the inner pair, and `fill` (if any) the inside.
void FillBevel(QPainter& painter, const QRect& rect, const BevelShades& shades,
               const QColor* fill) {
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(x, y, 1, h - 1, shades.outerTopLeft);
    painter.fillRect(x + 1, y, w - 2, 1, shades.outerTopLeft);
    painter.fillRect(x, y + h - 1, w, 1, shades.outerBottomRight);
    painter.fillRect(x + w - 1, y, 1, h - 1, shades.outerBottomRight);
    if (w > 4 && h > 4) {
        painter.fillRect(x + 1, y + 1, 1, h - 3, shades.innerTopLeft);
        painter.fillRect(x + 2, y + 1, w - 4, 1, shades.innerTopLeft);
        painter.fillRect(x + 1, y + h - 2, w - 2, 1, shades.innerBottomRight);
        painter.fillRect(x + w - 2, y + 1, 1, h - 3, shades.innerBottomRight);
        if (fill != nullptr) {
            painter.fillRect(x + 2, y + 2, w - 4, h - 4, *fill);
        }
    }
}

} // namespace

ClassicStyle::ClassicStyle(QStyle* windows) : QProxyStyle(windows) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (option != nullptr && painter != nullptr && SpansCover(option->rect) &&
        SpansMatchStrokes(*painter)) {
        if (element == PE_Frame && DrawFrame(*option, *painter)) {
            return;
        }
        if (element == PE_PanelButtonCommand && DrawButtonPanel(*option, *painter)) {
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// The frame of input boxes and framed panels, as the Windows style picks its shades.
bool ClassicStyle::DrawFrame(const QStyleOption& option, QPainter& painter) const {
    if (qstyleoption_cast<const QStyleOptionFrame*>(&option) == nullptr) {
        return false;
    }
    const bool sunken = option.state.testFlag(State_Sunken);
    BevelShades shades;
    if (option.state.testFlag(State_Raised)) {
        shades = ButtonShades(option.palette, sunken);
    } else if (sunken) {
        // The inner bottom-right line of a sunken frame takes the window's colour.
        shades = PanelShades(option.palette, true);
        shades.innerBottomRight = option.palette.window().color();
    } else {
        shades = PanelShades(option.palette, false);
    }
    if (!Opaque(shades)) {
        return false;
    }
    FillBevel(painter, option.rect, shades, nullptr);
    return true;
}

// A push button's face: raised, or pressed in; a checked button's dotted face
// and a pressed default button's plain outline stay with the Windows style.
bool ClassicStyle::DrawButtonPanel(const QStyleOption& option, QPainter& painter) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (button == nullptr) {
        return false;
    }
    const State state = option.state;
    const bool pressed = state.testFlag(State_Sunken);
    const bool checked = state.testFlag(State_On);
    const bool beveled = state & (State_Raised | State_On | State_Sunken);
    if ((checked && !pressed) || !beveled ||
        (button->features.testFlag(QStyleOptionButton::DefaultButton) && pressed)) {
        return false;
    }
    const QBrush& face = option.palette.brush(QPalette::Button);
    const BevelShades shades = ButtonShades(option.palette, pressed || checked);
    if (face.style() != Qt::SolidPattern || face.color().alpha() != 255 || !Opaque(shades)) {
        return false;
    }
    const QColor faceColor = face.color();
    FillBevel(painter, option.rect, shades, &faceColor);
    return true;
}
