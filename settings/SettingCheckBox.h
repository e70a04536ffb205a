#pragma once

// An on/off value ("checkbox") in a coil or a holding register. With use values the register
// holds one word for on and another for off.

#include "platform/vcl/Label.h"
#include "settings/Setting.h"
#include "skin/SUICheckBox.h"

namespace settings {

class TSettingCheckBox : public TSetting {
public:
    static constexpr int kBoxWidth = 18;
    static constexpr int kCaptionWidth = 100;

    TSettingCheckBox(TGroup& owner, int groupIndex);
    ~TSettingCheckBox() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    // A toggle not yet taken (the box still has the focus) is an entry in progress.
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    skin::TsuiCheckBox* GetBox() const noexcept { return box_.Get(); }
    // The "-" shown instead of the box while the value is unread.
    vcl::TLabel* GetUnreadMark() const noexcept { return unreadMark_.Get(); }

    void LoadFromXml(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;
    void RequestRegisters() override;
    int RegisterSpan() const override;
    void ProcessRead() override;
    void WriteValue() override;
    // Off or on (0 or 1) with use values; with a bit mask, a value of the mask's bits alone.
    bool TakesValue(int value) const override;

    // What the box losing the focus does with its state: a change is taken and stored (with use
    // values the group then re-reads its settings from the store).
    void AcceptChecked(bool checked);

    bool UsesValues() const noexcept { return useValues_; }
    int GetUncheckedValue() const noexcept { return uncheckedValue_; }
    int GetCheckedValue() const noexcept { return checkedValue_; }

private:
    void DestroyBox();

    vcl::TWeakLink<skin::TsuiCheckBox> box_;
    vcl::TWeakLink<vcl::TLabel> unreadMark_;
    bool useValues_ = false;
    int uncheckedValue_ = 0;
    int checkedValue_ = 1;
};

} // namespace settings
