/*
 * Builds the main window from an embedded description and answers its mouse and button events. The
 * constructor publishes the handlers by name, then parses the description and has a FormReader
 * read it into the form, with ReadEmbedded as its source of further data. The image handlers each
 * put a fixed word in Label3. The button handler takes four edits through parsing, averaging and
 * formatting into Edit5, leaving the numbers in globals.
 */
#include "main_window/TForm1.h"

#include "calc/FormatMean.h"
#include "calc/MeanOfFour.h"
#include "calc/ParseInteger.h"
#include "main_window/MeanValues.h"
#include "platform/DecimalSeparator.h"
#include "platform/Platform.h"
#include "toolkit/controls/Utf16View.h"
#include "toolkit/description/DfmParser.h"
#include "toolkit/description/EParserError.h"
#include "toolkit/description/FormReader.h"

#include <QResource>

TForm1* Form1 = nullptr;

std::int32_t ValueA = 0;
std::int32_t ValueB = 0;
std::int32_t ValueC = 0;
std::int32_t ValueD = 0;
double MeanValue = 0.0;

namespace {

// Callers of ReadEmbedded pass bare names such as "Unit1.dfm"; this prefix makes them Qt resource
// paths.
const QString kDescriptionFolder = QStringLiteral(":/Unit1/");

// Stored resources are handed out in place, uncopied; compressed ones unpacked.
QByteArray ReadEmbedded(const QString& name) {
    const QResource resource(kDescriptionFolder + name);
    if (!resource.isValid()) {
        throw EParserError(
            (QStringLiteral("Resource ") + name + QStringLiteral(" not found")).toStdU16String());
    }
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        return resource.uncompressedData();
    }
    // fromRawData neither copies nor owns the bytes, so the array is good only while the resource
    // stays registered.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

// Raises EConvertError for anything but a whole integer, an empty box included. The view is used
// only within this expression, so a temporary text is still alive.
std::int32_t ParseBox(const TEdit* box) {
    return ParseInteger(View(box->Text()));
}

} // namespace

TForm1::TForm1(QWidget* owner, int screenDpi) : TForm(owner) {
    // Comes before the reading, so that the handlers can already be found by name while the
    // description is applied.
    PublishHandlers();
    // A missing description raises EParserError out of the constructor.
    const QString description = QString::fromUtf8(ReadEmbedded(QStringLiteral("Unit1.dfm")));
    FormReader reader(*this, &ReadEmbedded,
                      screenDpi > 0 ? screenDpi : Platform::ScreenLogicalDpiY());
    reader.Read(DfmParser::Parse(description));
}

// Each name is a plain string, so renaming a method does not rename what is published. The
// bindings hold a bare pointer to this form and must not be called after it is gone.
void TForm1::PublishHandlers() {
    PublishMethod(QStringLiteral("Image4MouseDown"),
                  TMouseEvent(std::bind_front(&TForm1::Image4MouseDown, this)));
    PublishMethod(QStringLiteral("Image1MouseDown"),
                  TMouseEvent(std::bind_front(&TForm1::Image1MouseDown, this)));
    PublishMethod(QStringLiteral("Image2MouseDown"),
                  TMouseEvent(std::bind_front(&TForm1::Image2MouseDown, this)));
    PublishMethod(QStringLiteral("Image3MouseDown"),
                  TMouseEvent(std::bind_front(&TForm1::Image3MouseDown, this)));
    PublishMethod(QStringLiteral("Button1Click"),
                  TNotifyEvent(std::bind_front(&TForm1::Button1Click, this)));
}

// The arguments are ignored here and in the three handlers below: any button at any point gives
// the same caption.
void TForm1::Image4MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    Label3->SetCaption(QStringLiteral("pingvin"));
}

void TForm1::Image1MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    Label3->SetCaption(QStringLiteral("portret"));
}

void TForm1::Image2MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    Label3->SetCaption(QStringLiteral("kristall"));
}

void TForm1::Image3MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    Label3->SetCaption(QStringLiteral("computer"));
}

void TForm1::Button1Click(QObject*) {
    // Each value is kept as soon as its box has been read, so a later refusal
    // leaves the earlier ones stored.
    ValueA = ParseBox(Edit1);
    ValueB = ParseBox(Edit2);
    ValueC = ParseBox(Edit3);
    ValueD = ParseBox(Edit4);
    // Reached only when all four boxes held integers; otherwise the exception leaves MeanValue and
    // Edit5 as they were. Boxes of 1, 2, 3 and 4 give 2.5.
    MeanValue = MeanOfFour(ValueA, ValueB, ValueC, ValueD);
    // The separator is asked for at each press, so a changed one appears in the next result.
    const std::u16string text = FormatMean(MeanValue, Platform::DecimalSeparator());
    Edit5->SetText(QString::fromStdU16String(text));
}
