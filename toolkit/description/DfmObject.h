#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One value of a stored window description.
struct DfmValue {
    enum class Kind { Integer, String, Identifier, Set, Attachment };
    Kind kind = Kind::Integer;
    qint64 integer = 0;
    QString text;    // String, Identifier and Attachment (its name)
    QStringList set; // Set members
};

struct DfmProperty {
    QString name;
    DfmValue value;
    int line = 0;
};

// An object of the description with its properties and the objects it owns,
// in the order written.
struct DfmObject {
    QString name;
    QString className;
    std::vector<DfmProperty> properties;
    std::vector<DfmObject> children;
    int line = 0;
};
