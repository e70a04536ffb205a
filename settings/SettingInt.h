#pragma once

// An integer with a units text ("int"), typed into the row's edit and taken when the edit loses
// the focus.

#include "settings/Setting.h"
#include "settings/SettingEdit.h"
#include "skin/SUIEdit.h"

namespace settings {

class TSettingInt : public TSetting {
public:
    static constexpr int kEditWidth = 140;
    static constexpr int kCaptionWidth = 100;

    TSettingInt(TGroup& owner, int groupIndex);
    ~TSettingInt() override;

    void LoadFromXml(const io::IXMLNode& node) override;
    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    void AddCsvLine(rtl::TStrings& list) override;
    bool TakesValue(int value) const override;

    // "-" for the disabled value; otherwise the value, with " <value text>" when full.
    std::string FormatValue(bool full) const;
    // The typed text is an integer within the limits; a refusal is shown (message box).
    bool CheckInput(const std::string& text);
    // What leaving the edit does with its text. False when the text is refused (the focus goes
    // back to the edit); true otherwise, the value taken and stored when it passed every check.
    bool AcceptText(const std::string& text);

    const std::string& GetValueText() const noexcept { return valueText_; }
    skin::TsuiEdit* GetEdit() const noexcept { return edit_.Get(); }
    int GetDisabledValue() const noexcept { return disabledValue_; }

private:
    std::string valueText_;
    TRowEdit edit_;
    int disabledValue_ = 0;
};

} // namespace settings
