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

// Qt's own mode for this (WrapAtWordBoundaryOrAnywhere) first measures each
// line's word to its end and only then breaks it anywhere: for one long word,
// every line measures all the rest of it, which is quadratic in its length.
// Here the wrap mode is chosen line by line instead (Qt's layout reads it for
// each line, and switches it the same way itself), so each character is
// measured a few times at most.
void WrappedText::LayOut(Breaking breaking, int width) {
    if (breaking == laidOutBreaking_ && width == laidOutWidth_) {
        return;
    }
    SetWrapMode(QTextOption::WordWrap);
    longWordEnd_ = 0;
    layout_.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        if (breaking == Breaking::InsideLongWords) {
            BreakInsideLongWords(line, width);
        } else {
            line.setLineWidth(width);
        }
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout_.endLayout();
    laidOutBreaking_ = breaking;
    laidOutWidth_ = width;
    height_ = static_cast<int>(std::ceil(top));
}

// Whole words where they fit. A word wider than the line is broken anywhere,
// from the start of a line of its own; the line that holds its last piece
// goes on with whole words again.
void WrappedText::BreakInsideLongWords(QTextLine& line, int width) {
    const int start = line.textStart();
    if (start < longWordEnd_) {
        SetWrapMode(QTextOption::WrapAnywhere);
        line.setLineWidth(width);
        if (line.textStart() + line.textLength() <= longWordEnd_) {
            return;
        }
    }
    SetWrapMode(QTextOption::WordWrap);
    line.setLineWidth(width);
    if (line.naturalTextWidth() > width) {
        longWordEnd_ = start + line.textLength();
        SetWrapMode(QTextOption::WrapAnywhere);
        line.setLineWidth(width);
    }
}

void WrappedText::SetWrapMode(QTextOption::WrapMode mode) {
    QTextOption option = layout_.textOption();
    if (option.wrapMode() != mode) {
        option.setWrapMode(mode);
        layout_.setTextOption(option);
    }
}

bool WrappedText::HasWordWiderThan(int width) {
    LayOut(Breaking::BetweenWords, width);
    for (int i = 0; i < layout_.lineCount(); ++i) {
        if (layout_.lineAt(i).naturalTextWidth() > width) {
            return true;
        }
    }
    return false;
}

int WrappedText::HeightFor(int width) {
    LayOut(Breaking::InsideLongWords, width);
    return height_;
}

int WrappedText::LineHeight() {
    return QFontMetrics(font_).lineSpacing();
}

void WrappedText::Draw(QPainter& painter, int width, const QRect& clip) {
    LayOut(Breaking::InsideLongWords, width);
    painter.setFont(font_);
    layout_.draw(&painter, QPointF(0, 0), {}, clip);
}
