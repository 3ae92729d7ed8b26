#pragma once

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <string>

// The user's own decimal separator, the one the regional settings set, changed
// for the life of the object and put back afterwards.
class UserDecimalSeparator {
public:
    UserDecimalSeparator() {
        wchar_t buffer[16];
        const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 16);
        saved_.assign(buffer, length > 0 ? length - 1 : 0);
    }
    ~UserDecimalSeparator() {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str());
    }
    UserDecimalSeparator(const UserDecimalSeparator&) = delete;
    UserDecimalSeparator& operator=(const UserDecimalSeparator&) = delete;

    bool Set(const std::wstring& separator) {
        return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator.c_str()) != 0;
    }

private:
    std::wstring saved_;
};

// What the regional settings do after a change: tell every top-level window.
inline void BroadcastSettingChange(const wchar_t* area) {
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
}

#endif
