#pragma once

// An integer with a units text ("int"), typed into the row's edit and taken when the edit loses
// the focus.

#include "settings/Setting.h"

namespace settings {

class TSettingInt : public TSetting {
public:
    TSettingInt(TGroup& owner, int groupIndex);

    void LoadFromXml(const io::IXMLNode& node) override;
    void AddCsvLine(rtl::TStrings& list) override;

    // "-" for the disabled value; otherwise the value, with " <value text>" when full.
    std::string FormatValue(bool full) const;
    // The typed text is an integer within the limits; a refusal is shown (message box).
    bool CheckInput(const std::string& text);
    // What leaving the edit does with its text. False when the text is refused (the focus goes
    // back to the edit); true otherwise, the value taken and stored when it passed every check.
    bool AcceptText(const std::string& text);

    const std::string& GetValueText() const noexcept { return valueText_; }
    int GetDisabledValue() const noexcept { return disabledValue_; }

private:
    std::string valueText_;
    int disabledValue_ = 0;
};

} // namespace settings
