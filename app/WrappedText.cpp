#include "app/WrappedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace {
// Line breaks in a plain text end a line, as in a label.
QString WithLineSeparators(QString text) {
    return text.replace(u'\n', QChar::LineSeparator);
}
} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font)
    : font_(font), layout_(WithLineSeparators(text), font) {}

void WrappedText::LayOut(QTextOption::WrapMode mode, int width) {
    if (mode == laidOutMode_ && width == laidOutWidth_) {
        return;
    }
    QTextOption option;
    option.setWrapMode(mode);
    layout_.setTextOption(option);
    layout_.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout_.endLayout();
    laidOutMode_ = mode;
    laidOutWidth_ = width;
    height_ = static_cast<int>(std::ceil(top));
}

bool WrappedText::HasWordWiderThan(int width) {
    LayOut(QTextOption::WordWrap, width);
    for (int i = 0; i < layout_.lineCount(); ++i) {
        if (layout_.lineAt(i).naturalTextWidth() > width) {
            return true;
        }
    }
    return false;
}

int WrappedText::HeightFor(int width) {
    LayOut(QTextOption::WrapAtWordBoundaryOrAnywhere, width);
    return height_;
}

int WrappedText::LineHeight() {
    return QFontMetrics(font_).lineSpacing();
}

void WrappedText::Draw(QPainter& painter, int width, const QRect& clip) {
    LayOut(QTextOption::WrapAtWordBoundaryOrAnywhere, width);
    painter.setFont(font_);
    layout_.draw(&painter, QPointF(0, 0), {}, clip);
}
