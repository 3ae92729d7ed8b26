#include "main_window/TForm1.h"

#include "calc/FormatMean.h"
#include "calc/MeanOfFour.h"
#include "calc/ParseInteger.h"
#include "main_window/MeanValues.h"
#include "platform/DecimalSeparator.h"
#include "platform/Platform.h"
#include "toolkit/DfmParser.h"
#include "toolkit/EParserError.h"
#include "toolkit/FormReader.h"
#include "toolkit/TButton.h"
#include "toolkit/TEdit.h"
#include "toolkit/TImage.h"
#include "toolkit/TLabel.h"

#include <QFile>

TForm1* Form1 = nullptr;

std::int32_t ValueA = 0;
std::int32_t ValueB = 0;
std::int32_t ValueC = 0;
std::int32_t ValueD = 0;
double MeanValue = 0.0;

namespace {

const QString kDescriptionFolder = QStringLiteral(":/Unit1/");

QByteArray ReadEmbedded(const QString& name) {
    QFile file(kDescriptionFolder + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EParserError(
            (QStringLiteral("Resource ") + name + QStringLiteral(" not found")).toStdU16String());
    }
    return file.readAll();
}

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

std::int32_t ParseBox(const TEdit* box) {
    return ParseInteger(View(box->Text()));
}

} // namespace

TForm1::TForm1(QWidget* owner, int screenDpi) : TForm(owner) {
    PublishHandlers();
    const QString description = QString::fromUtf8(ReadEmbedded(QStringLiteral("Unit1.dfm")));
    FormReader reader(*this, &ReadEmbedded,
                      screenDpi > 0 ? screenDpi : Platform::ScreenLogicalDpiY());
    reader.Read(DfmParser::Parse(description));
    BindFields();
}

void TForm1::PublishHandlers() {
    using namespace std::placeholders;
    PublishMethod(QStringLiteral("Image4MouseDown"),
                  TMouseEvent(std::bind(&TForm1::Image4MouseDown, this, _1, _2, _3, _4, _5)));
    PublishMethod(QStringLiteral("Image1MouseDown"),
                  TMouseEvent(std::bind(&TForm1::Image1MouseDown, this, _1, _2, _3, _4, _5)));
    PublishMethod(QStringLiteral("Image2MouseDown"),
                  TMouseEvent(std::bind(&TForm1::Image2MouseDown, this, _1, _2, _3, _4, _5)));
    PublishMethod(QStringLiteral("Image3MouseDown"),
                  TMouseEvent(std::bind(&TForm1::Image3MouseDown, this, _1, _2, _3, _4, _5)));
    PublishMethod(QStringLiteral("Button1Click"),
                  TNotifyEvent(std::bind(&TForm1::Button1Click, this, _1)));
}

template <class Control> void TForm1::Bind(Control*& field, const char* name) {
    field = qobject_cast<Control*>(FindComponent(QString::fromLatin1(name)));
    if (field == nullptr) {
        throw EParserError((QStringLiteral("Window description lacks ") + QString::fromLatin1(name))
                               .toStdU16String());
    }
}

void TForm1::BindFields() {
    Bind(Image1, "Image1");
    Bind(Image2, "Image2");
    Bind(Image4, "Image4");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Label3, "Label3");
    Bind(Image3, "Image3");
    Bind(Label4, "Label4");
    Bind(Label5, "Label5");
    Bind(Label6, "Label6");
    Bind(Label7, "Label7");
    Bind(Edit1, "Edit1");
    Bind(Edit2, "Edit2");
    Bind(Edit3, "Edit3");
    Bind(Edit4, "Edit4");
    Bind(Label8, "Label8");
    Bind(Edit5, "Edit5");
    Bind(Button1, "Button1");
}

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
    MeanValue = MeanOfFour(ValueA, ValueB, ValueC, ValueD);
    const std::u16string text = FormatMean(MeanValue, Platform::DecimalSeparator());
    Edit5->SetText(QString::fromStdU16String(text));
}
