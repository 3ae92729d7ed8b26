// Arbitrary text as the main window's stored description, through the parser
// and the form reader, with the program's own picture records to refer to: a
// fault must end as an error object (the start-up failure), never as a crash,
// a hang or a leak.
//
// Byte mutations seldom turn a property's whole number into another one that
// still parses (96 into 0 takes two exact steps with nothing new covered in
// between), so half the mutations set one whole number of the description to
// a value at the edge of what properties take instead.
#include "base/Exception.h"
#include "toolkit/controls/TForm.h"
#include "toolkit/description/DfmParser.h"
#include "toolkit/description/EParserError.h"
#include "toolkit/description/FormReader.h"

#include <QApplication>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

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

// Zero and one, the signs, the classic resolution, and the ends of 16 bits,
// 32 bits and beyond.
constexpr std::string_view kEdgeNumbers[] = {
    "0",     "1",          "-1",          "2",          "-2",
    "96",    "-96",        "32767",       "-32768",     "32768",
    "65535", "2147483647", "-2147483648", "4294967296", "99999999999999999999"};

struct Span {
    std::size_t begin;
    std::size_t end;
};

bool IsDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

bool IsNamePart(std::uint8_t c) {
    return IsDigit(c) || c == '_' || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The whole numbers of a description, with their sign; digits inside a name
// ("Image1") are none.
std::vector<Span> Numbers(const std::uint8_t* data, std::size_t size) {
    std::vector<Span> numbers;
    for (std::size_t i = 0; i < size; ++i) {
        if (!IsDigit(data[i]) || (i > 0 && IsNamePart(data[i - 1]))) {
            continue;
        }
        const std::size_t begin = i > 0 && data[i - 1] == '-' ? i - 1 : i;
        while (i < size && IsDigit(data[i])) {
            ++i;
        }
        numbers.push_back({begin, i});
    }
    return numbers;
}

// Zero, the most telling of them, a quarter of the time.
std::string EdgeOrRandomNumber(std::minstd_rand& random) {
    switch (random() % 4) {
    case 0:
        return "0";
    case 1:
        return std::to_string(static_cast<long>(random() % 200001) - 100000);
    default:
        return std::string(kEdgeNumbers[random() % std::size(kEdgeNumbers)]);
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    const std::vector<Span> numbers = Numbers(data, size);
    if (numbers.empty() || random() % 2 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const Span number = numbers[random() % numbers.size()];
    const std::string value = EdgeOrRandomNumber(random);
    const std::size_t resized = size - (number.end - number.begin) + value.size();
    if (resized > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memmove(data + number.begin + value.size(), data + number.end, size - number.end);
    std::memcpy(data + number.begin, value.data(), value.size());
    return resized;
}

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
