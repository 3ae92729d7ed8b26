#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;
class QRect;

// A plain text laid out in lines of a given width, broken between words where
// it can and inside a word where a word is wider than the line.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font);

    // True when some word is wider than `width`, so breaking only between
    // words would run past it.
    bool HasWordWiderThan(int width);
    // The height of the text in lines of `width`.
    int HeightFor(int width);
    // The height of one line, in whole pixels.
    int LineHeight();
    // Draws the lines that meet `clip`, top-left at the origin.
    void Draw(QPainter& painter, int width, const QRect& clip);

private:
    void LayOut(QTextOption::WrapMode mode, int width);

    QFont font_;
    QTextLayout layout_;
    QTextOption::WrapMode laidOutMode_ = QTextOption::NoWrap;
    int laidOutWidth_ = -1;
    int height_ = 0;
};
