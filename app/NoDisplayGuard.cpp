#include "app/NoDisplayGuard.h"

#include "platform/Platform.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;
std::string heldProgramName;

std::string Text(const char* value) {
    return value == nullptr ? std::string() : std::string(value);
}

const char* Pointer(const std::string& value) {
    return value.empty() ? nullptr : value.c_str();
}

} // namespace

NoDisplayGuard::NoDisplayGuard(const char* programPath) {
    const std::string_view name = Platform::LastPathPart(programPath != nullptr ? programPath : "");
    heldProgramName = name.empty() ? "mean" : std::string(name);
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(&NoDisplayGuard::Receive);
}

NoDisplayGuard::~NoDisplayGuard() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(Pointer(held.file), held.line, Pointer(held.function),
                                         Pointer(held.category));
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

void NoDisplayGuard::Receive(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, Text(context.file), Text(context.function),
                                Text(context.category), context.line, text});
        return;
    }
    // The only fatal error while the application object is made is that no
    // platform could be opened. No box can be shown without one, and Qt's own
    // report of each plugin it tried says less than this line.
    std::fprintf(stderr, "%s: %s\n", heldProgramName.c_str(), Platform::NoWindowSystemText());
    std::fflush(stderr);
    // Nothing may run on: the application object is half made.
    std::_Exit(1);
}
