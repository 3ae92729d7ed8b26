#pragma once

#include "base/Exception.h"

#include <QString>

// The texts the frame shows for an error.
namespace ErrorText {

// The error box: a full stop is added after a last character that sorts after
// the full stop itself (so not after a control character, a blank or !"#$%&'()*+,-.).
QString ForErrorBox(const std::u16string& message);

// The failure before the event loop runs: class, module, code offset and message.
QString ForStartupFailure(const Exception& error);

} // namespace ErrorText
