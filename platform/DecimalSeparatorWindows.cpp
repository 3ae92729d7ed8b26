#include "platform/DecimalSeparator.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <iterator>

namespace Platform {

std::u16string UserLocaleDecimalSeparator() {
    // The system allows three characters and the terminator; more room costs nothing.
    wchar_t buffer[16];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer,
                                       static_cast<int>(std::size(buffer)));
    if (length <= 1) {
        return {};
    }
    // The length counts the terminator; wchar_t here is a UTF-16 unit.
    return std::u16string(buffer, buffer + (length - 1));
}

} // namespace Platform

#endif
