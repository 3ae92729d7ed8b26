/*
 * Finds a published property by exact, case-sensitive name; null means there is none.
 */
#include "toolkit/ComponentClass.h"

const ComponentClass::Property* ComponentClass::Find(const QString& propertyName) const {
    for (const Property& property : properties) {
        if (property.name == propertyName) {
            return &property;
        }
    }
    return nullptr;
}
