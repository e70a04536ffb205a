#pragma once

// A day of the year ("date") chosen from a month list and a day list, kept in two holding
// registers: R holds the month (1 to 12), R+1 the day (1 to 31).

#include "settings/Setting.h"
#include "settings/SettingDropDown.h"
#include "skin/SUIComboBox.h"

#include <array>
#include <vector>

namespace settings {

class TSettingDate : public TSetting {
public:
    static constexpr int kCaptionWidth = 100;
    static constexpr int kMonthWidth = 90;
    static constexpr int kGap = 5;
    static constexpr int kDayWidth = 45;

    TSettingDate(TGroup& owner, int groupIndex);
    ~TSettingDate() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    skin::TsuiComboBox* GetCombo(int which) const { return combos_.at(static_cast<std::size_t>(which)).Get(); }

    void LoadFromXml(const io::IXMLNode& node) override;
    io::IXMLNode SaveValueToXml(io::IXMLNode groupNode) override;
    void AddCsvLine(rtl::TStrings& list) override;
    void RequestRegisters() override;
    int RegisterSpan() const override;
    void ProcessRead() override;
    int PendingCount() const override;
    void WriteValue() override;
    void ReadValueAttribute(const io::IXMLNode& node) override;
    void CheckValueAttribute(const io::IXMLNode& node) const override;

    // The days of a month (February always 28).
    static int DaysInMonth(int month) noexcept;
    // Fills the day list with 1 .. the days of the month; keeps the day index when it still fits,
    // else takes the last day.
    void FillDateList(int month);
    // What a change of the month (which 0) or the day (which 1) combo to index does: refused by
    // the exclusion group (false) or taken and stored when it changed something.
    bool Choose(int which, int index);

    int GetMonth() const noexcept { return month_; }
    int GetDay() const noexcept { return day_; }
    const std::vector<_DDType>& GetList(int which) const { return lists_.at(static_cast<std::size_t>(which)); }

private:
    std::array<std::vector<_DDType>, 2> lists_;
    std::array<vcl::TWeakLink<skin::TsuiComboBox>, 2> combos_;
    uint16_t month_ = 0;
    uint16_t day_ = 0;
};

} // namespace settings
