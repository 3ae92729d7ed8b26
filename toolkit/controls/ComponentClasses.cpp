#include "toolkit/controls/ComponentClasses.h"

#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/controls/TImage.h"
#include "toolkit/controls/TLabel.h"

#include <array>

namespace ComponentClasses {

// Named here, each kind's table is linked in with the reader, wherever the
// toolkit is used from a static library.
const ComponentClass* Find(const QString& className) {
    static const std::array kinds{&TLabel::Class(), &TEdit::Class(), &TButton::Class(),
                                  &TImage::Class()};
    for (const ComponentClass* kind : kinds) {
        if (kind->name == className) {
            return kind;
        }
    }
    return nullptr;
}

} // namespace ComponentClasses
