/*
 * Holds the stored text and one TRowEdit and reads no extra definition attributes. GetText returns
 * the stored text, not what the edit currently shows.
 */
#pragma once

// A text shown in an edit ("name"); its registers are the base's.

#include "settings/Setting.h"
#include "settings/SettingEdit.h"
#include "skin/SUIEdit.h"

namespace settings {

class TSettingName : public TSetting {
public:
    static constexpr int kEditWidth = 140;
    static constexpr int kCaptionWidth = 100;
    TSettingName(TGroup& owner, int groupIndex);
    ~TSettingName() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    skin::TsuiEdit* GetEdit() const noexcept { return edit_.Get(); }

    void AddCsvLine(rtl::TStrings& list) override;
    const std::string& GetText() const noexcept { return text_; }

private:
    std::string text_;
    // Between layouts this keeps only the link; CreateControls makes the edit anew.
    TRowEdit edit_;
};

} // namespace settings
