#pragma once

#include "settings/SettingDropDown.h"

namespace settings {

// The same list shown read-only as a text ("drop_down_label").
class TSettingDropDownLabel : public TSettingDropDown {
public:
    static constexpr int kDefaultLabelOffset = 100;

    static constexpr int kWidth = 140;

    TSettingDropDownLabel(TGroup& owner, int groupIndex);
    ~TSettingDropDownLabel() override;

    void LoadFromXml(const io::IXMLNode& node) override;
    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    // The list's, and the text's as well, which stands in for the hidden list.
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    vcl::TLabel* GetValueLabel() const noexcept { return valueLabel_.Get(); }
    int GetLabelOffset() const noexcept { return labelOffset_; }

private:
    vcl::TWeakLink<vcl::TLabel> valueLabel_;
    int labelOffset_ = kDefaultLabelOffset;
};

} // namespace settings
