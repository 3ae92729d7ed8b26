#include "platform/Platform.h"

#ifndef _WIN32

#include "platform/XcbPalettePlugin.h"

#include <QByteArray>
#include <QFile>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <string_view>
#include <unistd.h>

namespace Platform {

void PrepareToolkit() {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    XcbPalettePlugin::SelectIfScreenNeedsIt();
}

int StartShowCommand() {
    // POSIX has no start-up show command; the same number comes in the environment.
    const char* value = std::getenv("MEAN_SHOW_COMMAND");
    if (value == nullptr) {
        return 0;
    }
    const std::string_view text(value);
    if (text == "3") {
        return 3;
    }
    if (text == "7") {
        return 7;
    }
    return 0;
}

std::u16string ProgramFilePath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0) {
        return {};
    }
    // File names are bytes here; they are read as the file system writes them.
    return QFile::decodeName(QByteArray(buffer, length)).toStdU16String();
}

char16_t PathSeparator() {
    return u'/';
}

bool LocateCode(const void* address, std::string& moduleFileName, std::uintptr_t& offset) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return false;
    }
    const std::string_view path(info.dli_fname);
    const auto slash = path.rfind('/');
    moduleFileName = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    offset = reinterpret_cast<std::uintptr_t>(address) -
             reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return true;
}

} // namespace Platform

#endif
