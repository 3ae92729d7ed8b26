#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <optional>

class QPainter;
class QRect;

// A plain text laid out in lines of a given width, broken between words where
// it can and inside a word where a word is wider than the line. The time it
// takes grows with the text's length, however long its words.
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
    enum class Breaking { BetweenWords, InsideLongWords };

    void LayOut(Breaking breaking, int width);
    void BreakInsideLongWords(QTextLine& line, int width);
    void SetWrapMode(QTextOption::WrapMode mode);

    QFont font_;
    QTextLayout layout_;
    std::optional<Breaking> laidOutBreaking_;
    int laidOutWidth_ = -1;
    int height_ = 0;
    // Where the word wider than a line that is being broken ends.
    int longWordEnd_ = 0;
};
