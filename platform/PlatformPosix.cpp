#include "platform/Platform.h"

#ifndef _WIN32

#include "platform/XcbColormapSelection.h"

#include <QByteArray>
#include <QFile>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace Platform {

std::optional<StartFailure> SetQtStartEnvironment() {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    return XcbColormapSelection::SelectPluginIfScreenNeedsIt();
}

StartRequest ReadStartRequest() {
    // POSIX has no start-up show command; the same number comes in the environment.
    const char* value = std::getenv("MEAN_SHOW_COMMAND");
    const std::string_view command = value != nullptr ? value : "";
    if (command == "3") {
        return StartRequest::Maximised;
    }
    if (command == "7") {
        return StartRequest::Minimised;
    }
    return StartRequest::Normal;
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

std::string_view LastPathPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::u16string> ClassicWindowFaceStandIns() {
    // Lines of exactly 13 pixels at 11, the layout's own (Liberation Sans gives 12).
    return {u"DejaVu Sans"};
}

const char* NoWindowSystemText() {
    return "cannot open a display, so no window can be shown "
           "(DISPLAY or WAYLAND_DISPLAY must name a running X11 or Wayland display)";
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
    // Read with plain system calls: it runs before every decode, and neither
    // Qt's file class (a tenth of a millisecond the first time) nor iostreams
    // (a third of a megabyte of the C++ library paged in) is needed for it.
    const int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    char buffer[8192];
    std::size_t size = 0;
    ssize_t count;
    while (size < sizeof buffer && (count = read(fd, buffer + size, sizeof buffer - size)) > 0) {
        size += static_cast<std::size_t>(count);
    }
    close(fd);
    const std::string_view text(buffer, size);
    constexpr std::string_view kMemAvailable = "MemAvailable:";
    std::size_t line = text.starts_with(kMemAvailable) ? 0 : text.find("\nMemAvailable:");
    if (line == std::string_view::npos) {
        return std::nullopt;
    }
    line += line == 0 ? 0 : 1;
    std::size_t start = line + kMemAvailable.size();
    while (start < text.size() && text[start] == ' ') {
        ++start;
    }
    std::uint64_t kilobytes = 0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), kilobytes);
    if (error != std::errc() || end == text.data() + start) {
        return std::nullopt;
    }
    return kilobytes;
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
