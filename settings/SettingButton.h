#pragma once

// A push button ("button") that carries out a program function: function "1" shows the device's
// "Nodes" group, adding it from the definition the first time.

#include "settings/Setting.h"
#include "skin/SUIButton.h"

namespace settings {

class TSettingButton : public TSetting {
public:
    static constexpr int kLeft = 200;
    static constexpr int kWidth = 200;

    TSettingButton(TGroup& owner, int groupIndex);
    ~TSettingButton() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    skin::TsuiButton* GetButton() const noexcept { return button_.Get(); }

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
    vcl::TWeakLink<skin::TsuiButton> button_;
};

} // namespace settings
