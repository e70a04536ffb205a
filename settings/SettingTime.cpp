/*
 * Edits a time of day held as two words, hours then minutes, through two small edits and an
 * optional enable check box. Typed parts go through CheckTime and AcceptTime, which update hours_
 * or minutes_, write the pair to the register store via WriteValue and ask the owning group to
 * store all. The box goes the same way through AcceptEnabled. ProcessRead takes the pair back from
 * the store. ShowValue redraws edits and box from hours_, minutes_ and timeEnabled_, the state
 * every path shares.
 */
#include "settings/CsvLine.h"
#include "settings/SettingTime.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "settings/Group.h"
#include "platform/classes/Create.h"
#include "settings/SettingEdit.h"
#include "settings/Xmlutil.h"

#include <array>

namespace settings {

TSettingTime::TSettingTime(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
    statusSteps_ = 2;
}

TSettingTime::~TSettingTime()
{
    TSettingTime::DestroyControls();
}

void TSettingTime::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    DestroyControls();
    TSetting::CreateControls(parent, tag, rowTop);
    // Edits start after the caption column when the row has a label, then shift by the row's own
    // offsets.
    const int x = (HasLabel() ? kCaptionWidth : 0) + GetXOffset();
    const int top = rowTop + GetYOffset();
    for (int part = 0; part < 2; ++part) {
        // The hours edit sits at x and the minutes edit 35 pixels to its right, each 30 wide; each
        // lambda captures part, so one code path serves both edits.
        skin::TsuiEdit* edit = edits_[static_cast<std::size_t>(part)].Create(*this, parent, x + 35 * part,
            top, 30, IsEnabled(),
            { [this, part] { return std::to_string(part == 0 ? hours_ : minutes_); },
                [this, part](const std::string& t) { return AcceptTime(part, t); },
                [this, part](const std::string& t) { return CheckTime(part, t); } });
        edit->SetReadOnly(!IsEnabled());
    }
    // The box goes 70 pixels right of x, after both edits. Its handler reads the box through the
    // weak link, so a click arriving after the box is freed does nothing.
    if (!noEnableBox_) {
        auto* box = vcl::Create<skin::TsuiCheckBox>(parent);
        box->SetVisible(false);
        box->SetParent(parent);
        box->SetLeft(x + 70);
        box->SetTop(top);
        box->SetUIStyle(skin::WinXP);
        box->SetWidth(18);
        box->SetCaption("Enable");
        box->SetTag(tag);
        box->SetChecked(timeEnabled_);
        box->SetEnabled(IsEnabled());
        auto handler = RowHandler(*this, [this](rtl::TObject*) {
            if (skin::TsuiCheckBox* b = box_.Get())
                AcceptEnabled(b->Checked());
        });
        // Entering and clicking both call the same handler; AcceptEnabled returns early when the
        // state is unchanged, so the pair of events writes only once.
        box->OnEnter = handler;
        box->OnClick = handler;
        box->SetVisible(true);
        box_ = box;
    }
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
    // The edits carry their part index as tag, 0 for hours and 1 for minutes, rather than the
    // row's tag.
    GetEdit(0)->SetTag(0);
    GetEdit(1)->SetTag(1);
}

void TSettingTime::DestroyControls()
{
    TSetting::DestroyControls();
    for (auto& edit : edits_)
        edit.Free();
    // The link is reset before the box is freed, so nothing reading box_ during the free reaches a
    // box being destroyed.
    skin::TsuiCheckBox* box = box_.Get();
    box_.Reset();
    if (box)
        vcl::Free(box);
}

void TSettingTime::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    // With the time on, the edits follow enabled. With it off they are disabled, except that an
    // edit being typed into stays open while the row stays enabled.
    for (auto& edit : edits_) {
        if (timeEnabled_)
            edit.SetEnabled(enabled);
        else if (!enabled || !edit.IsTyping())
            edit.SetEnabled(false, false);
    }
    if (skin::TsuiCheckBox* box = box_.Get())
        box->SetEnabled(enabled);
}

void TSettingTime::ShowValue(bool)
{
    skin::TsuiEdit* hours = GetEdit(0);
    skin::TsuiEdit* minutes = GetEdit(1);
    // A time not read shows "-" in both edits and no enable box: whether it is on is not known.
    const bool unread = IsUnread();
    // A part out of range after a read turns the time off: the 99 of kDisabled in hours makes
    // timeEnabled_ false. An unread value changes nothing.
    if (hours && !edits_[0].IsTyping()) {
        const bool valid = hours_ >= 0 && hours_ <= 23;
        edits_[0].SetText(valid && !unread ? std::to_string(hours_) : "-");
        if (!valid && !unread)
            timeEnabled_ = false;
    }
    if (minutes && !edits_[1].IsTyping()) {
        const bool valid = minutes_ >= 0 && minutes_ <= 59;
        edits_[1].SetText(valid && !unread ? std::to_string(minutes_) : "-");
        if (!valid && !unread)
            timeEnabled_ = false;
    }
    // The edits follow the enabled state (a read may change it; the worker leaves controls alone).
    // An edit the user is typing into stays as it is, with what was typed, until it is left, as
    // every kind keeps typed text; a row that takes no input any more closes it all the same.
    for (auto& edit : edits_) {
        if (!edit.IsTyping() || !IsEnabled())
            edit.SetEnabled(timeEnabled_ && !unread && IsEnabled(), false);
    }
    if (skin::TsuiCheckBox* box = box_.Get()) {
        box->SetChecked(timeEnabled_);
        box->SetVisible(!unread);
    }
}

bool TSettingTime::IsBeingEdited() const
{
    return edits_[0].IsEditing() || edits_[1].IsEditing();
}

void TSettingTime::CommitPendingEntry()
{
    for (auto& edit : edits_)
        edit.CommitPendingEntry();
}

void TSettingTime::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    defaultValue_ = rtl::AttributeToInt(GetXmlAttribute(node, "default_hrs"));
    defaultMinutes_ = rtl::AttributeToInt(GetXmlAttribute(node, "default_mins"));
    valueText_ = GetXmlAttribute(node, "value_text");
    if (node.HasAttribute("GreaterThan"))
        earlierRegister_ = rtl::AttributeToInt(node.GetAttribute("GreaterThan")) + 1;
    if (node.HasAttribute("NoEnableCheckbox"))
        noEnableBox_ = rtl::AttributeToBool(node.GetAttribute("NoEnableCheckbox"));
}

bool TSettingTime::IsValidTime() const noexcept
{
    return hours_ >= 0 && hours_ <= 23 && minutes_ >= 0 && minutes_ <= 59;
}

int TSettingTime::RegisterSpan() const
{
    return 2;
}

void TSettingTime::RequestRegisters()
{
    RequestRegisterPair();
}

void TSettingTime::ProcessRead()
{
    // Returns at once unless TakeReadPending reports a read to process.
    if (!TakeReadPending())
        return;
    std::array<uint16_t, 2> words {};
    const bool have = ReadRegisterPair(words);
    if (have) {
        // Words are taken as signed 16-bit, so 0xFFFF becomes -1, which then fails the range
        // checks in ShowValue.
        hours_ = static_cast<int16_t>(words[0]);
        minutes_ = static_cast<int16_t>(words[1]);
        // 99 in either word reads as off.
        timeEnabled_ = hours_ < 24 && minutes_ < 60;
    }
    // Status, read flag and modified flag are set even when the pair was not in the store; the row
    // then counts as read with its previous hours and minutes.
    MarkStatusReading();
    SetValueRead(true);
    MarkModified(false);
}

int TSettingTime::PendingCount() const
{
    // Doubles the base count, matching the two-register span.
    return 2 * TSetting::PendingCount();
}

void TSettingTime::WriteValue()
{
    devicelink::TRegisterDataStore* store = GetStore();
    bool modified = false;
    const bool valid = IsValidTime();
    // An invalid time always marks the row modified, since what is stored will differ from what
    // was shown.
    if (!valid)
        modified = true;
    auto store2 = [&](int hours, int minutes) {
        if (store) {
            const std::array<uint16_t, 2> words { static_cast<uint16_t>(hours), static_cast<uint16_t>(minutes) };
            store->SetHoldingRegisters(GetRegister(), words);
        }
    };
    if (timeEnabled_) {
        // With no earlier time to follow, an enabled but invalid time becomes 00:00.
        if (earlierRegister_ < 0) {
            if (!valid)
                hours_ = minutes_ = 0;
        } else if (store) {
            std::array<uint16_t, 2> earlier {};
            store->GetHoldingRegisters(earlierRegister_, earlier);
            if (!valid || earlier[0] == kDisabled) {
                modified = true;
                hours_ = static_cast<int16_t>(earlier[0]);
                minutes_ = static_cast<int16_t>(earlier[1]);
            }
        }
        if (IsValidTime()) {
            store2(hours_, minutes_);
        } else {
            timeEnabled_ = false;
            store2(kDisabled, kDisabled);
        }
    } else {
        // Off means both parts become 99; changing them counts as a modification.
        if (hours_ != kDisabled || minutes_ != kDisabled) {
            hours_ = minutes_ = kDisabled;
            modified = true;
        }
        // Stored even when the parts already say 99:99: a time loaded as not in use replaces the
        // time the image held until then.
        store2(kDisabled, kDisabled);
    }
    // Only a change made here redraws the edits, with full false.
    if (modified) {
        MarkModified(true);
        ShowValue(false);
    }
}

void TSettingTime::RestoreDefault()
{
    // Defaults come from default_hrs and default_mins, cut to 16 bits.
    hours_ = static_cast<int16_t>(defaultValue_);
    minutes_ = static_cast<int16_t>(defaultMinutes_);
    timeEnabled_ = true;
    // The base value stays 0, as a read and a load leave it: the time is its hours and minutes.
    MarkModified(true);
    // WriteValue may still bring the default into line with an earlier time, or turn it off when
    // it is out of range.
    WriteValue();
    ShowValue(true);
}

void TSettingTime::CheckValueAttribute(const io::IXMLNode& node) const
{
    const std::string hourText = GetXmlAttribute(node, "Hour");
    const std::string minuteText = GetXmlAttribute(node, "Minute");
    int hour = 0;
    int minute = 0;
    // A time of day, or the 99:99 of a time not in use; a part that is no number is refused as a
    // part out of range is, naming the whole time.
    const bool valid = FileNumber(hourText, hour) && FileNumber(minuteText, minute)
        && ((hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59)
            || (hour == kDisabled && minute == kDisabled));
    if (!valid)
        RefuseFileValue(hourText + ":" + minuteText);
}

void TSettingTime::ReadValueAttribute(const io::IXMLNode& node)
{
    hours_ = static_cast<int16_t>(rtl::AttributeToInt(GetXmlAttribute(node, "Hour")));
    minutes_ = static_cast<int16_t>(rtl::AttributeToInt(GetXmlAttribute(node, "Minute")));
    // A time saved as not in use (99:99) loads as not in use; storing it must not turn it into 00:00.
    timeEnabled_ = IsValidTime();
    MarkModified(true);
}

io::IXMLNode TSettingTime::SaveValueToXml(io::IXMLNode groupNode)
{
    io::IXMLNode node = TSetting::SaveValueToXml(groupNode);
    // Parts are saved as plain numbers, so an off time saves as Hour 99 and Minute 99, which
    // CheckValueAttribute accepts.
    node.SetAttribute("Hour", static_cast<int>(hours_));
    node.SetAttribute("Minute", static_cast<int>(minutes_));
    return node;
}

void TSettingTime::AddCsvLine(rtl::TStrings& list)
{
    // Two lines under the same name, hours then minutes, each followed by value_text.
    list.Add(CsvLine(GetName(), std::to_string(hours_) + " " + valueText_));
    list.Add(CsvLine(GetName(), std::to_string(minutes_) + " " + valueText_));
}

bool TSettingTime::CheckTime(int part, const std::string& text)
{
    int32_t n = 0;
    // Hours accept 0 to 23 and minutes 0 to 59; only the given part is checked.
    return ParseIntEntry(text, n) && CheckIntRange(n, 0, part == 0 ? 23 : 59);
}

bool TSettingTime::AcceptTime(int part, const std::string& text)
{
    if (!CheckTime(part, text))
        return false;
    // The text has already passed CheckTime, so it parses here.
    const auto n = static_cast<int16_t>(rtl::StrToInt(text));
    int16_t& target = part == 0 ? hours_ : minutes_;
    // An unchanged part skips the write and the group store but is still redrawn, which restores
    // the shown form: a typed 07 shows as 7.
    if (target != n) {
        target = n;
        MarkModified(true);
        WriteValue();
        GetOwner().StoreAll();
    }
    ShowValue(true);
    return true;
}

void TSettingTime::AcceptEnabled(bool enabled)
{
    // A repeated click with no change does nothing.
    if (enabled == timeEnabled_)
        return;
    timeEnabled_ = enabled;
    // WriteValue runs with the new timeEnabled_. Turning off stores 99:99; turning on with 99:99
    // parts and no earlier time stores 00:00.
    WriteValue();
    ShowValue(false);
    MarkModified(true);
    GetOwner().StoreAll();
}

} // namespace settings
