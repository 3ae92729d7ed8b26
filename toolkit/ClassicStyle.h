#pragma once

#include <QProxyStyle>

// Qt's Windows style with its two-pixel bevels drawn as filled one-pixel spans
// instead of stroked polylines: the same pixels, at a fraction of the cost of
// the path stroker that a repaint of every input box and button would
// otherwise run through. Whatever the spans cannot reproduce exactly (scaled
// or antialiased painters, translucent or patterned colours) is left to the
// Windows style itself.
class ClassicStyle : public QProxyStyle {
public:
    // Takes ownership of `windows`, the Windows style.
    explicit ClassicStyle(QStyle* windows);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    bool DrawFrame(const QStyleOption& option, QPainter& painter) const;
    bool DrawButtonPanel(const QStyleOption& option, QPainter& painter) const;
};
