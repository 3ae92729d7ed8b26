/*
 * Builds the two error texts, each with its own rule for the closing full stop.
 */
#include "app/ErrorText.h"

#include "platform/Platform.h"

namespace ErrorText {

QString ForErrorBox(const std::u16string& message) {
    QString text = QString::fromStdU16String(message);
    // Compares code units: "Done?" becomes "Done?." because ? (0x3F) is above the full stop
    // (0x2E), while "Done!" (0x21) stays.
    if (!message.empty() && message.back() > u'.') {
        text.append(u'.');
    }
    return text;
}

QString ForStartupFailure(const Exception& error) {
    std::string module;
    std::uintptr_t offset = 0;
    // Without a located module, the raw address stands in for the offset.
    if (!Platform::LocateCode(error.RaiseAddress(), module, offset)) {
        offset = reinterpret_cast<std::uintptr_t>(error.RaiseAddress());
    }
    const std::u16string& message = error.Message();
    const bool needsStop = !message.empty() && message.back() != u'.';
    // The offset keeps its low 32 bits, so 0x7F0012ABCD prints as 0012ABCD. One arg call fills all
    // five places, so a "%1" inside the message stays literal.
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5\n")
        .arg(QString::fromLatin1(error.ClassName()), QString::fromLocal8Bit(module.c_str()),
             QStringLiteral("%1").arg(quint64(offset & 0xFFFFFFFFu), 8, 16, QChar(u'0')).toUpper(),
             QString::fromStdU16String(message), needsStop ? QStringLiteral(".") : QString());
}

} // namespace ErrorText
