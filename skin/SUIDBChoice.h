#pragma once

// Field-bound choices: the skinned check box and radio group bound to one field of a data set.
//
// The check box is checked when the field is a true boolean, or when the field's text equals one
// of the ";"-separated items of ValueChecked (letter case aside); a missing or null field, or any
// other text, shows unchecked. A click, Space or Backspace first puts the data set into editing;
// when it cannot be edited (a read-only data set or control, a data source that does not edit on
// demand) the click changes nothing. Checking writes true into a boolean field, and otherwise the
// first item of ValueChecked (or of ValueUnchecked when unchecked) as the field's text. Escape shows
// the field's value again.
//
// The radio group shows the button whose value equals the field's text exactly: a button's value is
// its line of Values when that line exists and is not empty, else its caption. Choosing a button
// puts the data set into editing first; a choice it cannot take is refused.
//
// Leaving either control while the field refuses its value gives the focus back and raises.
//
// Callers: forms showing data sets, on the user-interface thread only.

#include "platform/rtl/StringList.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/vcl/PaintControl.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIRadioGroup.h"

#include <memory>
#include <string>

namespace skin {

class TsuiDBCheckBox : public TsuiCheckBox {
    VCL_DECLARE_CLASS(TsuiDBCheckBox, TsuiCheckBox)

    explicit TsuiDBCheckBox(vcl::TComponent* owner);
    ~TsuiDBCheckBox() override;
    static void Publish(vcl::TPublisher<TsuiDBCheckBox>& p);

    vcl::TDataSource* DataSource() const noexcept { return link_->DataSource(); }
    void SetDataSource(vcl::TDataSource* source);
    const std::string& DataField() const noexcept { return link_->FieldName(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    bool ReadOnly() const noexcept { return link_->ReadOnly(); }
    void SetReadOnly(bool value) { link_->SetReadOnly(value); }
    vcl::TField* Field() const noexcept { return link_->Field(); }
    vcl::TFieldDataLink* DataLink() const noexcept { return link_.get(); }
    const std::string& ValueChecked() const noexcept { return valueChecked_; }
    void SetValueChecked(const std::string& value);
    const std::string& ValueUnchecked() const noexcept { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& value);

    // What the field says the box shows.
    vcl::TCheckBoxState GetFieldState() const;
    bool UseRightToLeftAlignment() const override;
    bool ExecuteAction(vcl::TBasicAction* action) override;
    bool UpdateAction(vcl::TBasicAction* action) override;

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void Toggle() override;
    void DoClick() override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void UpdateData();

    std::unique_ptr<vcl::TFieldDataLink> link_;
    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
    std::unique_ptr<vcl::TPaintControl> paintControl_;
};

class TsuiDBRadioGroup : public TsuiRadioGroup {
    VCL_DECLARE_CLASS(TsuiDBRadioGroup, TsuiRadioGroup)

    explicit TsuiDBRadioGroup(vcl::TComponent* owner);
    ~TsuiDBRadioGroup() override;
    static void Publish(vcl::TPublisher<TsuiDBRadioGroup>& p);

    vcl::TDataSource* DataSource() const noexcept { return link_->DataSource(); }
    void SetDataSource(vcl::TDataSource* source);
    const std::string& DataField() const noexcept { return link_->FieldName(); }
    void SetDataField(const std::string& name) { link_->SetFieldName(name); }
    bool ReadOnly() const noexcept { return link_->ReadOnly(); }
    void SetReadOnly(bool value) { link_->SetReadOnly(value); }
    vcl::TField* Field() const noexcept { return link_->Field(); }
    vcl::TFieldDataLink* DataLink() const noexcept { return link_.get(); }
    void SetItems(const rtl::TStrings* value);
    rtl::TStrings* Values() const noexcept { return values_.get(); }
    void SetValues(const rtl::TStrings* value);
    // The field's value as the group shows it.
    const std::string& Value() const noexcept { return value_; }
    void SetValue(const std::string& value);
    // The value button `index` stands for.
    std::string GetButtonValue(int index) const;

    bool CanModify() override;
    bool UseRightToLeftAlignment() const override;
    bool ExecuteAction(vcl::TBasicAction* action) override;
    bool UpdateAction(vcl::TBasicAction* action) override;

    rtl::TNotifyEvent OnChange;

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void NewClick() override;
    virtual void Change();
    void KeyPress(char& key) override;

private:
    void DataChange();
    void UpdateData();
    void ShowValue();

    std::unique_ptr<vcl::TFieldDataLink> link_;
    std::string value_;
    std::unique_ptr<rtl::TStringList> values_;
    bool inSetValue_ = false;
};

void RegisterSUIDBChoiceClasses();

} // namespace skin
