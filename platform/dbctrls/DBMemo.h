#pragma once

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

    TDataSource* DataSource() const noexcept { return link_->DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const noexcept { return link_->FieldName(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    bool ReadOnly() const noexcept { return link_->ReadOnly(); }
    void SetReadOnly(bool value) { link_->SetReadOnly(value); }
    TField* Field() const noexcept { return link_->Field(); }
    TFieldDataLink* DataLink() const noexcept { return link_.get(); }

    bool ExecuteAction(TBasicAction* action) override { return link_->ExecuteAction(action); }
    bool UpdateAction(TBasicAction* action) override { return link_->UpdateAction(action); }
    bool UseRightToLeftAlignment() const;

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
