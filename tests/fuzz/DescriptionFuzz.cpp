// Arbitrary text as the main window's stored description, through the parser
// and the form reader, with the program's own picture records to refer to: a
// fault must end as an error object (the start-up failure), never as a crash,
// a hang or a leak.
#include "base/Exception.h"
#include "toolkit/controls/TForm.h"
#include "toolkit/description/DfmParser.h"
#include "toolkit/description/EParserError.h"
#include "toolkit/description/FormReader.h"

#include <QApplication>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray Attachment(const QString& name) {
    QFile file(QStringLiteral(":/Unit1/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EParserError(
            (QStringLiteral("Resource ") + name + QStringLiteral(" not found")).toStdU16String());
    }
    return file.readAll();
}

// The handlers the main window publishes, doing nothing.
void PublishHandlers(TForm& form) {
    for (const char* name :
         {"Image1MouseDown", "Image2MouseDown", "Image3MouseDown", "Image4MouseDown"}) {
        form.PublishMethod(QString::fromLatin1(name),
                           TMouseEvent([](QObject*, TMouseButton, TShiftState, int, int) {}));
    }
    form.PublishMethod(QStringLiteral("Button1Click"), TNotifyEvent([](QObject*) {}));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const DfmObject description = DfmParser::Parse(text);
        TForm form;
        PublishHandlers(form);
        FormReader reader(form, &Attachment, 96);
        reader.Read(description);
    } catch (const Exception&) {
    }
    return 0;
}
