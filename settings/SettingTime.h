#pragma once

// A time of day ("time") in two holding registers: R holds the hours, R+1 the minutes; 99:99
// means the time is not in use. A time may follow an earlier one ("GreaterThan").

#include "settings/Setting.h"
#include "settings/SettingEdit.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIEdit.h"

#include <array>

namespace settings {

class TSettingTime : public TSetting {
public:
    static constexpr int kDisabled = 99;

    static constexpr int kCaptionWidth = 100;

    TSettingTime(TGroup& owner, int groupIndex);
    ~TSettingTime() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    skin::TsuiEdit* GetEdit(int part) const { return edits_.at(static_cast<std::size_t>(part)).Get(); }
    skin::TsuiCheckBox* GetEnableBox() const noexcept { return box_.Get(); }

    void LoadFromXml(const io::IXMLNode& node) override;
    void RestoreDefault() override;
    io::IXMLNode SaveValueToXml(io::IXMLNode groupNode) override;
    void AddCsvLine(rtl::TStrings& list) override;
    void RequestRegisters() override;
    int RegisterSpan() const override;
    void ProcessRead() override;
    int PendingCount() const override;
    void WriteValue() override;
    void ReadValueAttribute(const io::IXMLNode& node) override;
    void CheckValueAttribute(const io::IXMLNode& node) const override;

    bool IsValidTime() const noexcept;
    // The typed text of the hours (part 0) or minutes (part 1) is within 0-23 or 0-59.
    bool CheckTime(int part, const std::string& text);
    // What leaving an edit does: false refuses (the focus goes back); a change is stored and the
    // times that follow this one are brought in line.
    bool AcceptTime(int part, const std::string& text);
    // What the enable box does.
    void AcceptEnabled(bool enabled);

    int GetHours() const noexcept { return hours_; }
    int GetMinutes() const noexcept { return minutes_; }
    bool IsTimeEnabled() const noexcept { return timeEnabled_; }
    int GetEarlierRegister() const noexcept { return earlierRegister_; }
    bool HasEnableBox() const noexcept { return !noEnableBox_; }
    int GetDefaultMinutes() const noexcept { return defaultMinutes_; }

private:
    std::string valueText_;
    bool timeEnabled_ = true;
    int defaultMinutes_ = 0;
    int16_t hours_ = 0;
    int16_t minutes_ = 0;
    int earlierRegister_ = -1;
    bool noEnableBox_ = false;
    std::array<TRowEdit, 2> edits_;
    vcl::TWeakLink<skin::TsuiCheckBox> box_;
};

} // namespace settings
