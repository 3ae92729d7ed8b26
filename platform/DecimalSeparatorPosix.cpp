#include "platform/DecimalSeparator.h"

#ifndef _WIN32

#include <cwchar>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace Platform {

namespace {

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Decodes in the locale's own character set; glibc's wide characters are code points.
std::u16string DecodeInLocale(std::string_view bytes, locale_t locale) {
    static_assert(sizeof(wchar_t) == 4, "wide characters must hold whole code points");
    const locale_t previous = uselocale(locale);
    std::u16string text;
    std::mbstate_t state{};
    while (!bytes.empty()) {
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
        if (used == 0 || used > bytes.size()) {
            text.clear();
            break;
        }
        AppendUtf16(text, static_cast<char32_t>(wide));
        bytes.remove_prefix(used);
    }
    uselocale(previous);
    return text;
}

} // namespace

std::u16string UserLocaleDecimalSeparator() {
    // A locale object of our own, made from the environment as it is now, so that
    // the process's C locale stays as the toolkit set it.
    const locale_t locale = newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, "", locale_t{});
    if (locale == locale_t{}) {
        return {};
    }
    std::u16string separator = DecodeInLocale(nl_langinfo_l(RADIXCHAR, locale), locale);
    freelocale(locale);
    return separator;
}

} // namespace Platform

#endif
