#pragma once

#include "platform/vcl/ComboBox.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/dbctrls/FieldDataLink.h"

#include <memory>
#include <string>

// A combo box bound to one field. The drop-down-list styles select the item whose text equals
// the field's text; the others show the text in their edit field, where it may also be typed.
// Choosing or typing edits the data set; the text is written back when the control is left or
// the record posted, and Escape shows the field's value again.
namespace vcl {

class TBasicAction;

class TDBComboBox : public TCustomComboBox {
    VCL_DECLARE_CLASS(TDBComboBox, TCustomComboBox)

    explicit TDBComboBox(TComponent* owner);
    static void Publish(TPublisher<TDBComboBox>& p);

    VCL_FIELD_LINK_MEMBERS

    void Dispatch(TMessage& message) override;

protected:
    void Change() override;
    void Click() override;
    void DropDown() override;
    void CreateWnd() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void UpdateData();
    void SetEditReadOnly();
    void SetComboText(const std::string& text);
    std::string ComboText() const;
    bool ListOnly() const noexcept
    {
        return Style() == csDropDownList || Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable;
    }

    std::unique_ptr<TFieldDataLink> link_;
    bool settingText_ = false;
};

void RegisterDBComboBoxClasses();

} // namespace vcl
