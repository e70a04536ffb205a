#pragma once

#include "settings/SettingDropDown.h"

namespace settings {

// The same list shown read-only as a text ("drop_down_label").
class TSettingDropDownLabel : public TSettingDropDown {
public:
    static constexpr int kDefaultLabelOffset = 100;

    TSettingDropDownLabel(TGroup& owner, int groupIndex);

    void LoadFromXml(const io::IXMLNode& node) override;
    int GetLabelOffset() const noexcept { return labelOffset_; }

private:
    int labelOffset_ = kDefaultLabelOffset;
};

} // namespace settings
