#pragma once

// A four-digit number ("password") typed into the row's edit.

#include "settings/Setting.h"
#include "settings/SettingEdit.h"
#include "skin/SUIEdit.h"

namespace settings {

class TSettingPassword : public TSetting {
public:
    static constexpr int kEditWidth = 140;
    static constexpr int kCaptionWidth = 100;
    static constexpr int kMaxLength = 4;

    TSettingPassword(TGroup& owner, int groupIndex);
    ~TSettingPassword() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    skin::TsuiEdit* GetEdit() const noexcept { return edit_.Get(); }

    void AddCsvLine(rtl::TStrings& list) override;

    // The value as four digits ("%04d").
    std::string FormatPassword() const;
    // Exactly four digits; a refusal is shown (message box).
    bool CheckPassword(const std::string& text);
    // What leaving the edit does: false refuses (the focus goes back); an accepted entry is
    // taken, marked modified and stored.
    bool AcceptText(const std::string& text);

private:
    TRowEdit edit_;
};

} // namespace settings
