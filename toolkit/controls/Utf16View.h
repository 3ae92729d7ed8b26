#pragma once

#include <QString>
#include <string_view>

// A Qt string's UTF-16 text as the parts without Qt (calc/, base/) take it;
// valid while the string lives unchanged.
inline std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
