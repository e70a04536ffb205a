#pragma once

// A text shown in an edit ("name"); its registers are the base's.

#include "settings/Setting.h"

namespace settings {

class TSettingName : public TSetting {
public:
    TSettingName(TGroup& owner, int groupIndex);

    void AddCsvLine(rtl::TStrings& list) override;
    const std::string& GetText() const noexcept { return text_; }

private:
    std::string text_;
};

} // namespace settings
