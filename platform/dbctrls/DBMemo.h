#pragma once

#include "platform/dbctrls/DBControl.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/vcl/Memo.h"

#include <memory>
#include <string>

// A memo bound to one field: it shows the field's whole text (a blob's bytes as text), edits put
// the data set into editing, and the text is written back when the control is left or the record
// is posted. Escape shows the field's value again.
namespace vcl {

class TBasicAction;

class TDBMemo : public TCustomMemo {
    VCL_DECLARE_CLASS(TDBMemo, TCustomMemo)

    explicit TDBMemo(TComponent* owner);
    static void Publish(TPublisher<TDBMemo>& p);

    VCL_FIELD_LINK_MEMBERS

    void Dispatch(TMessage& message) override;

protected:
    void Change() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void UpdateData();

    std::unique_ptr<TFieldDataLink> link_;
};

void RegisterDBMemoClasses();

} // namespace vcl
