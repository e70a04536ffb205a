#pragma once

// The caption line at the head of each copy of a repeated group ("Group 7", later
// "<device name> Group 7"). It has no register: a read leaves its value at 0.

#include "settings/Setting.h"

namespace settings {

class TSettingSectionLabel : public TSetting {
public:
    TSettingSectionLabel(TGroup& owner, std::string caption);
    ~TSettingSectionLabel() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    void QueueWrite() override;

    // name := "<prefix> " + the caption it was built with (a second prefix replaces the first).
    void Prefix(const std::string& prefix);
    vcl::TLabel* GetLabel() const noexcept { return label_.Get(); }

    static constexpr int kLeft = 35;
    static constexpr int kWidth = 140;

private:
    std::string caption_;
    vcl::TWeakLink<vcl::TLabel> label_;
};

} // namespace settings
