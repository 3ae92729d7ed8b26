#pragma once

#include "toolkit/pictures/TGraphic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The picture kinds a stored record may name, by exact class name.
// "TJPEGImage" is known from the start.
class PictureKinds {
public:
    using Factory = std::function<std::unique_ptr<TGraphic>()>;

    static void Register(std::string className, Factory factory);
    // Null when no kind has that name (the comparison is case-sensitive).
    static std::unique_ptr<TGraphic> Create(std::string_view className);
};
