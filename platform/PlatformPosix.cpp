#include "platform/Platform.h"

#ifndef _WIN32

#include "platform/XcbPalettePlugin.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <limits.h>
#include <limits>
#include <string>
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

std::uint64_t AvailableMemory() {
    // Linux counts reclaimable caches in MemAvailable; free pages alone would
    // understate it badly.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        return std::uint64_t(pages) * std::uint64_t(pageSize);
    }
    return std::numeric_limits<std::uint64_t>::max();
}

} // namespace Platform

#endif
