#pragma once

#include "toolkit/controls/ComponentClass.h"

// The kinds of control a window description may create, by class name.
namespace ComponentClasses {

// Null for a class that is none of them.
const ComponentClass* Find(const QString& className);

} // namespace ComponentClasses
