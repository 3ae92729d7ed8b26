#include "platform/Platform.h"

#ifdef _WIN32

#include <windows.h>

#include <cstdlib>
#include <string>

namespace Platform {

void PrepareToolkit() {
    _putenv_s("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int StartShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) {
        return 0;
    }
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return 3;
    case SW_SHOWMINNOACTIVE:
        return 7;
    default:
        return 0;
    }
}

std::u16string ProgramFilePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return std::u16string(buffer.begin(), buffer.begin() + length);
        }
        buffer.resize(buffer.size() * 2);
    }
}

char16_t PathSeparator() {
    return u'\\';
}

bool LocateCode(const void* address, std::string& moduleFileName, std::uintptr_t& offset) {
    HMODULE module = nullptr;
    if (address == nullptr || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                  static_cast<LPCWSTR>(address), &module)) {
        return false;
    }
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0) {
        return false;
    }
    const std::string full(path, length);
    const auto slash = full.find_last_of("\\/");
    moduleFileName = slash == std::string::npos ? full : full.substr(slash + 1);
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
