#include "platform/Platform.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

// The full path of a loaded module (nullptr: the program file), however long.
std::wstring ModuleFilePath(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A path that fills the buffer may have been cut short.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The module name in the ANSI code page, the one QString::fromLocal8Bit reads.
std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

std::optional<StartFailure> SetQtStartEnvironment() {
    _putenv_s("QT_ENABLE_HIGHDPI_SCALING", "0");
    return std::nullopt;
}

StartRequest ReadStartRequest() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) {
        return StartRequest::Normal;
    }
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return StartRequest::Maximised;
    case SW_SHOWMINNOACTIVE:
        return StartRequest::Minimised;
    default:
        return StartRequest::Normal;
    }
}

std::u16string ProgramFilePath() {
    // wchar_t is a UTF-16 unit here.
    const std::wstring path = ModuleFilePath(nullptr);
    return std::u16string(path.begin(), path.end());
}

char16_t PathSeparator() {
    return u'\\';
}

std::string_view LastPathPart(std::string_view path) {
    const auto separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::vector<std::u16string> ClassicWindowFaceStandIns() {
    // "MS Sans Serif" itself is a raster font here, with Western letters only
    // and a few sizes: the Cyrillic texts would fall back to a taller face and
    // other sizes to the nearest smaller one. Microsoft Sans Serif is its
    // TrueType successor with Cyrillic, and Tahoma the shell's face of the same
    // era; every Windows 10 and 11 has both.
    return {u"Microsoft Sans Serif", u"Tahoma"};
}

const char* NoWindowSystemText() {
    // Qt's only window system here is its windows platform plugin, a file the
    // program needs beside it.
    return "cannot load Qt's windows platform plugin (platforms\\qwindows.dll beside the "
           "program), so no window can be shown";
}

bool LocateCode(const void* address, std::string& moduleFileName, std::uintptr_t& offset) {
    HMODULE module = nullptr;
    if (address == nullptr || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                  static_cast<LPCWSTR>(address), &module)) {
        return false;
    }
    const std::wstring path = ModuleFilePath(module);
    if (path.empty()) {
        return false;
    }
    const auto slash = path.find_last_of(L"\\/");
    moduleFileName = ToAnsi(slash == std::wstring::npos ? path : path.substr(slash + 1));
    offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
    return true;
}

std::uint64_t AvailableMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return ~std::uint64_t(0);
    }
    return status.ullAvailPhys;
}

} // namespace Platform

#endif
