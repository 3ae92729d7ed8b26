#pragma once

#include "toolkit/ComponentClass.h"
#include "toolkit/DfmObject.h"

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
    void ApplyFormProperty(const DfmProperty& property);
    void CheckDesignMetric(const DfmProperty& property);
    void ReadControl(const DfmObject& object);
    void ApplyControlProperty(QWidget& control, const ComponentClass& kind,
                              const DfmProperty& property);
    bool ApplyValue(QWidget& target, const ComponentClass::Setter& set,
                    const DfmProperty& property);
    bool ApplyFontProperty(QWidget* control, const DfmProperty& property);
    void BindEvent(QWidget& control, const ComponentClass& kind, const DfmProperty& property);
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
    std::vector<std::pair<QWidget*, const ComponentClass*>> created_;
};
