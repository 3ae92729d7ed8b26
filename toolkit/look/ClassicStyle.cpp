#include "toolkit/look/ClassicStyle.h"

#include <QImage>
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

// Where filling whole logical pixels draws the classic look: never with
// antialiasing, a rotation or painting that mixes colours. At scale 1 only at
// whole-pixel offsets, where the fills cover exactly the pixels of the Windows
// style's one-pixel strokes. Under any other uniform scale (a device pixel
// ratio, or a scaled rendering of a widget) each logical pixel fills the
// device pixels whose centres it holds, as Qt fills any rectangle, so the
// lines neither thin nor leave gaps between them.
bool FillsDrawClassicLook(const QPainter& painter) {
    if (painter.device() == nullptr || painter.testRenderHint(QPainter::Antialiasing) ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QTransform transform = painter.deviceTransform();
    const qreal scale = transform.m11();
    if (transform.type() > QTransform::TxScale || scale <= 0.0 || transform.m22() != scale) {
        return false;
    }
    return scale != 1.0 ||
           (transform.dx() == qRound(transform.dx()) && transform.dy() == qRound(transform.dy()));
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

// A frame one pixel wide around the inside of `rect`.
void FillRing(QPainter& painter, const QRect& rect, const QColor& colour) {
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(x, y, w, 1, colour);
    painter.fillRect(x, y + h - 1, w, 1, colour);
    painter.fillRect(x, y + 1, 1, h - 2, colour);
    painter.fillRect(x + w - 1, y + 1, 1, h - 2, colour);
}

// The Windows style's dotted frame: every other pixel of a one-pixel frame,
// counted from its top-left corner, in the inverse of what lies behind.
void FillDottedRing(QPainter& painter, const QRect& rect, const QColor& colour) {
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    const auto dot = [&](int x, int y) {
        if ((x - left + y - top) % 2 == 1) {
            painter.fillRect(x, y, 1, 1, colour);
        }
    };
    for (int x = left; x <= right; ++x) {
        dot(x, top);
        dot(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        dot(left, y);
        dot(right, y);
    }
}

} // namespace

ClassicStyle::ClassicStyle(QStyle* windows) : QProxyStyle(windows) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (option != nullptr && painter != nullptr && SpansCover(option->rect) &&
        FillsDrawClassicLook(*painter)) {
        bool drawn = false;
        switch (element) {
        case PE_Frame:
            drawn = DrawFrame(*option, *painter);
            break;
        case PE_PanelButtonCommand:
            drawn = DrawButtonPanel(*option, *painter);
            break;
        case PE_FrameDefaultButton:
            drawn = DrawDefaultButtonFrame(*option, *painter);
            break;
        case PE_FrameFocusRect:
            drawn = DrawFocusFrame(*option, *painter);
            break;
        default:
            break;
        }
        if (drawn) {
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

// A push button's face: raised, or pressed in; a pressed default button's face
// is flat inside a dark line. A checked button's dotted face stays with the
// Windows style.
bool ClassicStyle::DrawButtonPanel(const QStyleOption& option, QPainter& painter) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (button == nullptr) {
        return false;
    }
    const State state = option.state;
    const bool pressed = state.testFlag(State_Sunken);
    const bool checked = state.testFlag(State_On);
    const bool beveled = state & (State_Raised | State_On | State_Sunken);
    if ((checked && !pressed) || !beveled) {
        return false;
    }
    const QBrush& face = option.palette.brush(QPalette::Button);
    if (face.style() != Qt::SolidPattern || face.color().alpha() != 255) {
        return false;
    }
    const QColor faceColor = face.color();
    if (button->features.testFlag(QStyleOptionButton::DefaultButton) && pressed) {
        const QColor line = option.palette.dark().color();
        if (line.alpha() != 255) {
            return false;
        }
        FillRing(painter, option.rect, line);
        painter.fillRect(option.rect.adjusted(1, 1, -1, -1), faceColor);
        return true;
    }
    const BevelShades shades = ButtonShades(option.palette, pressed || checked);
    if (!Opaque(shades)) {
        return false;
    }
    FillBevel(painter, option.rect, shades, &faceColor);
    return true;
}

// The default button's black frame, around the whole button.
bool ClassicStyle::DrawDefaultButtonFrame(const QStyleOption& option, QPainter& painter) const {
    const QColor frame = option.palette.shadow().color();
    if (frame.alpha() != 255) {
        return false;
    }
    FillRing(painter, option.rect, frame);
    return true;
}

// The dotted frame of the control with the keyboard focus, where the Windows
// style shows one.
bool ClassicStyle::DrawFocusFrame(const QStyleOption& option, QPainter& painter) const {
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option);
    if (focus == nullptr || (!option.state.testFlag(State_KeyboardFocusChange) &&
                             !proxy()->styleHint(SH_UnderlineShortcut, &option))) {
        return false;
    }
    const QColor behind =
        focus->backgroundColor.isValid() ? focus->backgroundColor : painter.background().color();
    const QColor inverse(behind.red() ^ 0xff, behind.green() ^ 0xff, behind.blue() ^ 0xff);
    FillDottedRing(painter, option.rect, inverse);
    return true;
}

void ClassicStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar && option != nullptr && painter != nullptr &&
        !option->rect.isEmpty() && FillsDrawClassicLook(*painter) &&
        painter->deviceTransform().m11() != 1.0) {
        DrawEnlarged(control, *option, *painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Drawn at scale 1 and enlarged without smoothing, as one piece so that no
// seam opens between its parts: the bevels, the arrows and the dotted trough
// each keep their logical pixels.
void ClassicStyle::DrawEnlarged(ComplexControl control, const QStyleOptionComplex& option,
                                QPainter& painter, const QWidget* widget) const {
    QImage plain(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    {
        QPainter plainPainter(&plain);
        plainPainter.translate(-option.rect.topLeft());
        plainPainter.setBrushOrigin(painter.brushOrigin());
        plainPainter.setBackground(painter.background());
        plainPainter.setFont(painter.font());
        QProxyStyle::drawComplexControl(control, &option, &plainPainter, widget);
    }
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(option.rect, plain);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
