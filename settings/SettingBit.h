#pragma once

// A read-only text built from named bit fields of the value ("bits").

#include "settings/Setting.h"

#include <vector>

namespace settings {

// One named bit field.
struct _BitDescription {
    std::string activeText;
    std::string inactiveText;
    int32_t mask = 0;
};

class TSettingBit : public TSetting {
public:
    static constexpr int kWidth = 140;
    static constexpr int kCaptionWidth = 100;

    TSettingBit(TGroup& owner, int groupIndex);
    ~TSettingBit() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    vcl::TLabel* GetValueLabel() const noexcept { return valueLabel_.Get(); }

    void LoadFromXml(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;

    void AddBitFromXml(const io::IXMLNode& node);
    // For each field in order its active text when every bit of its mask is set in value, else
    // its inactive text, each followed by " - ".
    std::string FormatBitTexts(int value) const;
    const std::vector<_BitDescription>& GetBits() const noexcept { return bits_; }

private:
    std::vector<_BitDescription> bits_;
    vcl::TWeakLink<vcl::TLabel> valueLabel_;
};

} // namespace settings
