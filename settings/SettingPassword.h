#pragma once

// A four-digit number ("password") typed into the row's edit.

#include "settings/Setting.h"

namespace settings {

class TSettingPassword : public TSetting {
public:
    static constexpr int kMaxLength = 4;

    TSettingPassword(TGroup& owner, int groupIndex);

    void AddCsvLine(rtl::TStrings& list) override;

    // The value as four digits ("%04d").
    std::string FormatPassword() const;
    // Exactly four digits; a refusal is shown (message box).
    bool CheckPassword(const std::string& text);
    // What leaving the edit does: false refuses (the focus goes back); an accepted entry is
    // taken, marked modified and stored.
    bool AcceptText(const std::string& text);
};

} // namespace settings
