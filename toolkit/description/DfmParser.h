#pragma once

#include "toolkit/description/DfmObject.h"

#include <QStringView>

// Reads the text form of a window description:
//
//   object Name: ClassName
//     Property = 12 | -3 | 'text with '' quote' | Identifier | [a, b] | {attachment}
//     object Child: ClassName
//       ...
//     end
//   end
//
// Strictly: anything else, anything after the last "end", or objects nested more
// than 64 deep, is an EParserError.
class DfmParser {
public:
    static DfmObject Parse(QStringView text);

private:
    explicit DfmParser(QStringView text) : text_(text) {}

    DfmObject ParseObject(int depth);
    DfmProperty ParseProperty(const QString& name, int line);
    DfmValue ParseValue();
    DfmValue ParseString();
    DfmValue ParseSet();
    DfmValue ParseAttachment();

    QString Word();
    void Expect(QChar expected);
    void SkipBlanks();
    bool AtEnd() const { return position_ >= text_.size(); }
    QChar Peek() const { return AtEnd() ? QChar() : text_[position_]; }
    [[noreturn]] void Fail(const QString& what) const;

    QStringView text_;
    qsizetype position_ = 0;
    int line_ = 1;
};
