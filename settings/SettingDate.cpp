/*
 * Keeps a date as a zero-based month index and a zero-based day index, shown as two lists side by
 * side. LoadFromXml fills the month list and a day list sized for the held month. Choose refills
 * the day list when the month changes, asks the exclusion check, and writes a real change straight
 * to the register pair as one-based words. ProcessRead turns the pair back into indices. The XML
 * value attributes keep the indices themselves, while the CSV lines show the month name and the
 * one-based day.
 */
#include "settings/CsvLine.h"
#include "settings/SettingDate.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "settings/SettingCombo.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

namespace settings {

namespace {

constexpr std::array<const char*, 12> kMonths { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };
constexpr std::array<int, 12> kDays { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

} // namespace

TSettingDate::TSettingDate(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
    statusSteps_ = 2;
}

TSettingDate::~TSettingDate()
{
    TSettingDate::DestroyControls();
}

void TSettingDate::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    // Lists from an earlier call are freed first, so rebuilding the row never leaves a second pair
    // on the parent.
    FreeRowCombo(combos_[0]);
    FreeRowCombo(combos_[1]);
    // With a label and no offsets, the month list spans 100 to 190 and the day list starts at 195
    // and ends at 240.
    const int left = (HasLabel() ? kCaptionWidth : 0) + GetXOffset();
    const int top = rowTop + GetYOffset();
    // A two-digit day needs more than 35 pixels beside its drop arrow; the month gives up ten, so
    // the pair still ends where the other kinds' 140-pixel boxes end.
    combos_[0] = NewRowCombo(*this, parent, left, top, kMonthWidth, 0, IsEnabled(), lists_[0],
        [this](int index) { Choose(0, index); });
    combos_[1] = NewRowCombo(*this, parent, left + kMonthWidth + kGap, top, kDayWidth, 1, IsEnabled(),
        lists_[1], [this](int index) { Choose(1, index); });
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
    for (auto& combo : combos_)
        if (skin::TsuiComboBox* c = combo.Get())
            c->SetVisible(true);
}

void TSettingDate::DestroyControls()
{
    TSetting::DestroyControls();
    FreeRowCombo(combos_[0]);
    FreeRowCombo(combos_[1]);
}

void TSettingDate::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    for (auto& combo : combos_)
        if (skin::TsuiComboBox* c = combo.Get())
            c->SetEnabled(enabled);
}

void TSettingDate::ShowValue(bool)
{
    skin::TsuiComboBox* month = combos_[0].Get();
    if (!month)
        return;
    if (IsUnread()) {
        // Neither month nor day chosen: a date not read is none of the lists'.
        month->SetItemIndex(-1);
        if (skin::TsuiComboBox* day = combos_[1].Get())
            day->SetItemIndex(-1);
        return;
    }
    month->SetItemIndex(month_);
    // The day list is rebuilt for the month before the day is shown; a day index past the month's
    // end is clamped, for example 30 in April becomes 29.
    FillDateList(month_);
    if (skin::TsuiComboBox* day = combos_[1].Get())
        day->SetItemIndex(day_);
}

int TSettingDate::DaysInMonth(int month) noexcept
{
    // Any index outside 0 to 11 counts as a 31-day month.
    return month >= 0 && month < 12 ? kDays[static_cast<std::size_t>(month)] : 31;
}

void TSettingDate::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    lists_[0].clear();
    lists_[1].clear();
    for (int m = 0; m < 12; ++m)
        lists_[0].push_back(_DDType { kMonths[static_cast<std::size_t>(m)], m, {} });
    FillDateList(month_);
}

void TSettingDate::FillDateList(int month)
{
    const int days = DaysInMonth(month);
    lists_[1].clear();
    for (int d = 1; d <= days; ++d)
        lists_[1].push_back(_DDType { std::to_string(d), d, {} });
    // day_ is zero-based, so a 30-day month allows at most 29; anything at or beyond the count
    // becomes the last day.
    if (day_ >= days)
        day_ = static_cast<uint16_t>(days - 1);
    if (skin::TsuiComboBox* combo = combos_[1].Get()) {
        FillCombo(combo, lists_[1]);
        combo->SetItemIndex(day_);
    }
}

bool TSettingDate::Choose(int which, int index)
{
    if (which == 0) {
        if (index < 0 || index >= 12)
            return false;
        // The day list and day_ are resized for the chosen month before the exclusion check; on
        // refusal, ShowValue refills the list for the held month.
        FillDateList(index);
    } else if (index < 0 || index >= static_cast<int>(lists_[1].size())) {
        return false;
    }
    // The exclusion check receives only the index of the changed part, month or day, not the whole
    // date.
    if (!GetContainer().CheckExclusion(*this, index, true)) {
        ShowValue(true);
        return false;
    }
    // The comparison is made before the assignment, so choosing the shown entry again writes
    // nothing.
    const bool modified = which == 0 ? index != month_ : index != day_;
    if (which == 0)
        month_ = static_cast<uint16_t>(index);
    else
        day_ = static_cast<uint16_t>(index);
    if (modified) {
        MarkModified(true);
        WriteValue();
    }
    return true;
}

int TSettingDate::RegisterSpan() const
{
    return 2;
}

void TSettingDate::RequestRegisters()
{
    RequestRegisterPair();
}

void TSettingDate::ProcessRead()
{
    if (!TakeReadPending())
        return;
    std::array<uint16_t, 2> words {};
    const bool have = ReadRegisterPair(words);
    if (have) {
        // Register words are one-based; a 0 word becomes index 0 instead of wrapping. Words 2 and
        // 29 give month_ 1 and day_ 28.
        uint16_t month = words[0] > 0 ? static_cast<uint16_t>(words[0] - 1) : 0;
        uint16_t day = words[1] > 0 ? static_cast<uint16_t>(words[1] - 1) : 0;
        // An impossible date shows as January 1; it is not written back unless the user changes it.
        if (month >= 12 || day >= 31)
            month = day = 0;
        month_ = month;
        day_ = day;
    }
    // These flags are set even when ReadRegisterPair returned nothing; the held month and day then
    // stand.
    MarkStatusReading();
    SetValueRead(true);
    MarkModified(false);
}

int TSettingDate::PendingCount() const
{
    return 2 * TSetting::PendingCount();
}

void TSettingDate::WriteValue()
{
    if (IsUnitsSelector())
        return;
    if (devicelink::TRegisterDataStore* store = GetStore()) {
        // The indices are stored one-based, so month_ 1 and day_ 28 become words 2 and 29 at R and
        // R+1.
        const std::array<uint16_t, 2> words { static_cast<uint16_t>(month_ + 1), static_cast<uint16_t>(day_ + 1) };
        store->SetHoldingRegisters(GetRegister(), words);
    }
}

void TSettingDate::CheckValueAttribute(const io::IXMLNode& node) const
{
    // A month and a day of the lists (from 0), as every save writes them: a load would otherwise
    // take January or the 1st for what the file says.
    struct Part {
        const char* attribute;
        int count;
    };
    for (const Part part : { Part { "Month", 12 }, Part { "Day", 31 } }) {
        const std::string text = GetXmlAttribute(node, part.attribute);
        int value = 0;
        // A missing, non-numeric or out-of-range part is refused; the day is checked against 31
        // whatever the month.
        if (!FileNumber(text, value) || value < 0 || value >= part.count)
            RefuseFileValue(text);
    }
}

void TSettingDate::ReadValueAttribute(const io::IXMLNode& node)
{
    const int month = rtl::AttributeToInt(GetXmlAttribute(node, "Month"));
    const int day = rtl::AttributeToInt(GetXmlAttribute(node, "Day"));
    // Out-of-range indices fall back to 0, and the loaded value counts as modified.
    month_ = static_cast<uint16_t>(month >= 0 && month < 12 ? month : 0);
    day_ = static_cast<uint16_t>(day >= 0 && day < 31 ? day : 0);
    MarkModified(true);
}

io::IXMLNode TSettingDate::SaveValueToXml(io::IXMLNode groupNode)
{
    io::IXMLNode node = TSetting::SaveValueToXml(groupNode);
    node.SetAttribute("Month", static_cast<int>(month_));
    node.SetAttribute("Day", static_cast<int>(day_));
    return node;
}

void TSettingDate::AddCsvLine(rtl::TStrings& list)
{
    // Writes the month name (January when month_ is past the list), then the day as the one-based
    // number a user reads.
    list.Add(CsvLine(GetName(), kMonths[month_ < 12 ? month_ : 0]));
    list.Add(CsvLine(GetName(), std::to_string(day_ + 1)));
}

} // namespace settings
