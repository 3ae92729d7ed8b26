#pragma once

#include "toolkit/controls/ComponentClass.h"
#include "toolkit/description/DfmObject.h"

#include <QByteArray>
#include <functional>
#include <vector>

class QWidget;
class TForm;

// Builds a form from its stored description: the form's own settings, then each
// control in the order written, then the adaptation to the screen's resolution,
// then the controls that size themselves, then the form's fields for its
// controls. Anything the description names that the components do not have is
// an error; nothing is guessed.
class FormReader {
public:
    // Gives the bytes of a binary value ({name} in the description).
    using AttachmentSource = std::function<QByteArray(const QString& name)>;

    FormReader(TForm& form, AttachmentSource attachments, int screenDpi);

    void Read(const DfmObject& description);

private:
    void ReadControl(const DfmObject& object);
    void ApplyProperty(QWidget& target, const ComponentClass& kind, const DfmProperty& property,
                       const QString& owner);
    void ApplyValue(QWidget& target, const ComponentClass::Property& published,
                    const DfmProperty& property);
    void BindEvent(QWidget& control, const ComponentClass::Setter& set,
                   const DfmProperty& property);
    void ApplyTabOrder();
    void AdaptToResolution();
    void CheckScaledExtent(int lineHeight, int designLineHeight) const;
    void MeasureAutoSizedControls();

    TForm& form_;
    AttachmentSource attachments_;
    int screenDpi_;
    // Where a fault of the adaptation is reported: TextHeight, or the form.
    int scalingLine_ = 0;
    std::vector<std::pair<qint64, QWidget*>> tabOrder_;
    // ParentFont of the control being read.
    bool parentFont_ = true;
    std::vector<std::pair<QWidget*, const ComponentClass*>> created_;
};
