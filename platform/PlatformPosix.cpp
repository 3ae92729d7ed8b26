#include "platform/Platform.h"

#ifndef _WIN32

#include "platform/XcbPalettePlugin.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <limits>
#include <optional>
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

namespace {

// The kilobytes on the "MemAvailable:" line of /proc/meminfo; nothing without one.
std::optional<std::uint64_t> MemAvailableKilobytes() {
    // Read with Qt's file class, whose code the program has in memory already:
    // iostreams would page in a third of a megabyte of the C++ library for it.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = meminfo.readAll();
    const QByteArray key = QByteArrayLiteral("MemAvailable:");
    qsizetype line = text.startsWith(key) ? 0 : text.indexOf('\n' + key);
    if (line < 0) {
        return std::nullopt;
    }
    line += line == 0 ? 0 : 1;
    const qsizetype start = line + key.size();
    const qsizetype end = text.indexOf('\n', start);
    const QList<QByteArray> fields =
        text.mid(start, end < 0 ? -1 : end - start).simplified().split(' ');
    bool ok = false;
    const qulonglong kilobytes = fields.value(0).toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(kilobytes) : std::nullopt;
}

} // namespace

std::uint64_t AvailableMemory() {
    // Linux counts reclaimable caches in MemAvailable; free pages alone would
    // understate it badly.
    if (const std::optional<std::uint64_t> kilobytes = MemAvailableKilobytes()) {
        return *kilobytes * 1024;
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
