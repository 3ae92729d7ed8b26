#pragma once

#include <QProxyStyle>

// Qt's Windows style with its bevels, the default button's frame and the
// dotted focus frame drawn as filled spans of logical pixels instead of stroked
// polylines and pattern brushes. At a device pixel ratio of 1 these are the
// Windows style's own pixels (except the default frame, which that style draws
// one pixel short on the right and at the bottom), at a fraction of the cost
// of the path stroker that a repaint of every input box and button would
// otherwise run through. At any other ratio they are the same look enlarged,
// each line as wide as a logical pixel, where the Windows style would draw
// lines one device pixel wide and let what lies behind show between them.
// A scroll bar, drawn rarely, is drawn by the Windows style at scale 1 and
// enlarged. Whatever the spans cannot reproduce (antialiased or rotated
// painters, translucent or patterned colours) is left to the Windows style.
class ClassicStyle : public QProxyStyle {
public:
    // Takes ownership of `windows`, the Windows style.
    explicit ClassicStyle(QStyle* windows);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    bool DrawFrame(const QStyleOption& option, QPainter& painter) const;
    bool DrawButtonPanel(const QStyleOption& option, QPainter& painter) const;
    bool DrawDefaultButtonFrame(const QStyleOption& option, QPainter& painter) const;
    bool DrawFocusFrame(const QStyleOption& option, QPainter& painter) const;
    void DrawEnlarged(ComplexControl control, const QStyleOptionComplex& option, QPainter& painter,
                      const QWidget* widget) const;
};
