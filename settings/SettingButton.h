#pragma once

// A push button ("button") that carries out a program function: function "1" shows the device's
// "Nodes" group, adding it from the definition the first time.

#include "settings/Setting.h"

namespace settings {

class TSettingButton : public TSetting {
public:
    TSettingButton(TGroup& owner, int groupIndex);

    void LoadFromXml(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;

    // What a click does.
    void Click();
    // Adds the definition's "Nodes" group to the container once (its registers are requested at
    // once) and shows its page; null when the definition has no such group.
    TGroup* AddNodesGroup();
    int GetFunction() const noexcept { return function_; }

private:
    int function_ = 0;
};

} // namespace settings
