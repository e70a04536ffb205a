#pragma once

// An on/off value ("checkbox") in a coil or a holding register. With use values the register
// holds one word for on and another for off.

#include "settings/Setting.h"

namespace settings {

class TSettingCheckBox : public TSetting {
public:
    TSettingCheckBox(TGroup& owner, int groupIndex);

    void LoadFromXml(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;
    void RequestRegisters() override;
    void ProcessRead() override;
    void WriteValue() override;

    // What the box losing the focus does with its state: a change is taken and stored (with use
    // values the group then re-reads its settings from the store).
    void AcceptChecked(bool checked);

    bool UsesValues() const noexcept { return useValues_; }
    int GetUncheckedValue() const noexcept { return uncheckedValue_; }
    int GetCheckedValue() const noexcept { return checkedValue_; }

private:
    bool useValues_ = false;
    int uncheckedValue_ = 0;
    int checkedValue_ = 1;
};

} // namespace settings
