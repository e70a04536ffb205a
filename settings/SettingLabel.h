#pragma once

// A device value shown as text ("label"): its caption, then the decoded value and its value text.
// With "label_only" only the caption is shown and the value is never read or stored.

#include "settings/Setting.h"

namespace settings {

class TSettingLabel : public TSetting {
public:
    static constexpr int kDefaultLabelOffset = 100;
    static constexpr int kWidth = 140;

    TSettingLabel(TGroup& owner, int groupIndex);
    ~TSettingLabel() override;

    void LoadFromXml(const io::IXMLNode& node) override;
    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    void QueueWrite() override;
    void QueueRead() override;
    void AddCsvLine(rtl::TStrings& list) override;
    // As a bound of another setting: in whole metres per second or whole pascal, as the units kind
    // compares; the number it shows when the device has no display unit.
    double ToDisplayValue(int value) const override;
    void WriteValue() override;

    // The value in decimal, with " <value text>" when full.
    std::string FormatValueText(bool full) const;

    bool IsLabelOnly() const noexcept { return labelOnly_; }
    int GetLabelOffset() const noexcept { return labelOffset_; }
    const std::string& GetValueText() const noexcept { return valueText_; }
    vcl::TLabel* GetValueLabel() const noexcept { return valueLabel_.Get(); }

private:
    vcl::TWeakLink<vcl::TLabel> valueLabel_;
    bool labelOnly_ = false;
    int labelOffset_ = kDefaultLabelOffset;
    std::string valueText_;
};

} // namespace settings
