#include "toolkit/pictures/PictureKinds.h"

#include "toolkit/pictures/TJPEGImage.h"

#include <map>

namespace {
using FactoryMap = std::map<std::string, PictureKinds::Factory, std::less<>>;

// Built on first use, so the JPEG kind is there before any window reads a record.
FactoryMap& Factories() {
    static FactoryMap factories{
        {"TJPEGImage",
         [] {
             return std::make_unique<TJPEGImage>();
         }},
    };
    return factories;
}
} // namespace

void PictureKinds::Register(std::string className, Factory factory) {
    Factories().insert_or_assign(std::move(className), std::move(factory));
}

std::unique_ptr<TGraphic> PictureKinds::Create(std::string_view className) {
    const FactoryMap& factories = Factories();
    const auto found = factories.find(className);
    return found == factories.end() ? nullptr : found->second();
}
