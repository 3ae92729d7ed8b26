/*
 * Narrows one view over the path, folder first and extension next, and copies characters only for
 * the result, so a full stop in a folder name cuts nothing.
 */
#include "app/DeriveTitle.h"

#include <QString>

namespace {
constexpr std::size_t kMaximumTitleLength = 255;
}

std::u16string DeriveTitle(std::u16string_view programPath, char16_t separator) {
    std::u16string_view name = programPath;
    if (const auto slash = name.rfind(separator); slash != std::u16string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // With '/' as separator, "/opt/v1.2/MEAN.tar.gz" gives "Mean"; ".mean" leaves nothing.
    if (const auto dot = name.find(u'.'); dot != std::u16string_view::npos) {
        name = name.substr(0, dot);
    }
    if (name.size() > kMaximumTitleLength) {
        name = name.substr(0, kMaximumTitleLength);
    }
    // front() and size() - 1 below need at least one character.
    if (name.empty()) {
        return {};
    }
    // Qt's case mapping knows every script, not only ASCII.
    const QString rest = QString::fromUtf16(name.data() + 1, qsizetype(name.size() - 1)).toLower();
    return std::u16string(1, name.front()) + rest.toStdU16String();
}
