/*
 * Turns the text of a window description into a tree of DfmObject by recursive descent. Parse
 * reads the root object; ParseObject gathers properties and calls itself for nested objects, and
 * ParseValue picks the reader of a value by its first character. They share one cursor, position_
 * together with line_, and the two must move in step so that a fault names the right line. The
 * first fault throws, so a partial tree is never returned.
 */
#include "toolkit/description/DfmParser.h"

#include "toolkit/description/EParserError.h"

namespace {

// Far deeper than any window's controls; deeper nesting would only run the
// parser out of stack.
constexpr int kMaxNesting = 64;

bool IsWordStart(QChar c) {
    return c.isLetter() && c.unicode() < 128;
}
// The dot counts as part of a word, so a name such as Font.Height is read in one piece.
bool IsWordChar(QChar c) {
    return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'.';
}

} // namespace

DfmObject DfmParser::Parse(QStringView text) {
    DfmParser parser(text);
    DfmObject root = parser.ParseObject(1);
    parser.SkipBlanks();
    if (!parser.AtEnd()) {
        parser.Fail(QStringLiteral("text after the end of the description"));
    }
    return root;
}

DfmObject DfmParser::ParseObject(int depth) {
    SkipBlanks();
    // The root is at depth 1, so 64 levels pass and the 65th is refused before it recurses
    // further.
    if (depth > kMaxNesting) {
        Fail(QStringLiteral("objects nested more than %1 deep").arg(kMaxNesting));
    }
    if (Word() != u"object") {
        Fail(QStringLiteral("'object' expected"));
    }
    DfmObject object;
    object.line = line_;
    object.name = Word();
    Expect(u':');
    object.className = Word();
    for (;;) {
        SkipBlanks();
        const qsizetype start = position_;
        const int line = line_;
        const QString word = Word();
        if (word == u"end") {
            return object;
        }
        if (word == u"object") {
            // Goes back to the keyword, since the nested ParseObject reads 'object' itself; line_
            // goes back with the cursor.
            position_ = start;
            line_ = line;
            object.children.push_back(ParseObject(depth + 1));
            continue;
        }
        object.properties.push_back(ParseProperty(word, line));
    }
}

// The line passed in is the one where the name stands, even when the value follows on a later
// line.
DfmProperty DfmParser::ParseProperty(const QString& name, int line) {
    Expect(u'=');
    return DfmProperty{name, ParseValue(), line};
}

DfmValue DfmParser::ParseValue() {
    SkipBlanks();
    const QChar c = Peek();
    if (c == u'\'') {
        return ParseString();
    }
    if (c == u'[') {
        return ParseSet();
    }
    if (c == u'{') {
        return ParseAttachment();
    }
    if (c == u'-' || c.isDigit()) {
        const qsizetype start = position_;
        ++position_;
        while (!AtEnd() && Peek().isDigit() && Peek().unicode() < 128) {
            ++position_;
        }
        bool ok = false;
        DfmValue value;
        value.integer = text_.sliced(start, position_ - start).toLongLong(&ok);
        // A lone minus and a number beyond 64 bits both fail the conversion and end here.
        if (!ok) {
            Fail(QStringLiteral("integer expected"));
        }
        return value;
    }
    DfmValue value;
    value.kind = DfmValue::Kind::Identifier;
    value.text = Word();
    return value;
}

DfmValue DfmParser::ParseString() {
    DfmValue value;
    value.kind = DfmValue::Kind::String;
    ++position_;
    for (;;) {
        if (AtEnd() || Peek() == u'\n') {
            Fail(QStringLiteral("unterminated string"));
        }
        const QChar c = text_[position_++];
        if (c == u'\'') {
            // A doubled quote stands for one: 'it''s' gives it's. At the end of the text Peek
            // gives a null character, so a closing quote there still ends the string.
            if (Peek() != u'\'') {
                return value;
            }
            ++position_;
        }
        value.text.append(c);
    }
}

DfmValue DfmParser::ParseSet() {
    DfmValue value;
    value.kind = DfmValue::Kind::Set;
    Expect(u'[');
    SkipBlanks();
    if (Peek() == u']') {
        ++position_;
        return value;
    }
    for (;;) {
        // Word insists on a name, so a trailing comma as in [a,] is refused.
        value.set.append(Word());
        SkipBlanks();
        if (Peek() == u']') {
            ++position_;
            return value;
        }
        Expect(u',');
    }
}

DfmValue DfmParser::ParseAttachment() {
    DfmValue value;
    value.kind = DfmValue::Kind::Attachment;
    Expect(u'{');
    value.text = Word();
    Expect(u'}');
    return value;
}

QString DfmParser::Word() {
    SkipBlanks();
    if (!IsWordStart(Peek())) {
        Fail(QStringLiteral("name expected"));
    }
    const qsizetype start = position_;
    while (!AtEnd() && IsWordChar(Peek())) {
        ++position_;
    }
    return text_.sliced(start, position_ - start).toString();
}

void DfmParser::Expect(QChar expected) {
    SkipBlanks();
    if (Peek() != expected) {
        Fail(QStringLiteral("'%1' expected").arg(expected));
    }
    ++position_;
}

// Line ends are counted here and nowhere else. A tab is not a blank: it stays in place and fails
// the next check.
void DfmParser::SkipBlanks() {
    while (!AtEnd() && (Peek() == u' ' || Peek() == u'\n' || Peek() == u'\r')) {
        if (Peek() == u'\n') {
            ++line_;
        }
        ++position_;
    }
}

void DfmParser::Fail(const QString& what) const {
    throw EParserError(line_, what);
}
