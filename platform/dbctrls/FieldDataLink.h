#pragma once

#include "platform/data/DataSource.h"

#include <string>

// The link of a control that shows and edits one field. It finds its field by name whenever the
// data set opens or changes its layout, tells the control when the field's value changed
// (OnDataChange), when editing starts or ends (OnEditingChange), and asks it to write its value
// into the field (OnUpdateData) before the record is posted, when the control said it modified
// the value.
namespace vcl {

class TFieldDataLink : public TDataLink {
    VCL_DECLARE_CLASS(TFieldDataLink, TDataLink)

    TFieldDataLink();
    ~TFieldDataLink() override;

    TField* Field() const noexcept { return field_; }
    const std::string& FieldName() const noexcept { return fieldName_; }
    // With the data set open, a name it does not have raises EDatabaseError
    // ("<control>: Field 'X' not found").
    void SetFieldName(const std::string& fieldName);
    // The control served (named in errors, focused by FocusControl).
    TComponent* Control() const noexcept { return control_; }
    void SetControl(TComponent* control) noexcept { control_ = control; }

    // The link is not read-only and its field can be modified.
    bool CanModify() const;
    // Editing the data set and able to modify the field.
    bool Editing() const noexcept { return editing_; }
    // Puts the data set into editing when possible; answers Editing.
    bool Edit();
    // The control changed the value: it will be asked for it (OnUpdateData) before posting.
    void Modified() noexcept { modified_ = true; }
    bool IsModified() const noexcept { return modified_; }
    // Shows the field's value again, dropping the control's change.
    void Reset() { RecordChanged(nullptr); }

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField*& field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* field);
    void SetEditing(bool editing);

    TField* field_ = nullptr;
    std::string fieldName_;
    TComponent* control_ = nullptr;
    bool editing_ = false;
    bool modified_ = false;
};

} // namespace vcl
