#pragma once

#include "platform/dbctrls/DBControl.h"
#include "platform/vcl/Edit.h"
#include "platform/dbctrls/FieldDataLink.h"

#include <memory>
#include <string>

// An edit field bound to one field of a data set. It shows the field's display text, or its
// editable text while it has the focus; typing puts the data set into editing, and the text is
// written back to the field when the control is left or the record is posted. Escape shows the
// field's value again. The window stays read-only whenever the field cannot be edited.
namespace vcl {

class TBasicAction;

class TDBEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TDBEdit, TCustomEdit)

    explicit TDBEdit(TComponent* owner);
    static void Publish(TPublisher<TDBEdit>& p);

    VCL_FIELD_LINK_MEMBERS

    void Dispatch(TMessage& message) override;

protected:
    void Change() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void SetFocused(bool focused);
    void Exit(TMessage& message);

    std::unique_ptr<TFieldDataLink> link_;
    bool focused_ = false;
};

void RegisterDBEditClasses();

} // namespace vcl
