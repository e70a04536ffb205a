/*
 * A raw word setting shown and typed in the display unit chosen by the container's current units
 * text. FormatUnitsValue converts the word to that unit for display. CheckInput parses typed text,
 * rounds it through a word and back, and compares it with limits quantised the same way;
 * AcceptText then stores the converted word. The row is a single edit whose three callbacks call
 * these methods.
 */
#include "settings/CsvLine.h"
#include "settings/SettingUnits.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "settings/SettingEdit.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

#include <cmath>

namespace settings {

namespace {

bool IsFractional(TDisplayUnit unit)
{
    // Only these two units show and parse with decimals.
    return unit == TDisplayUnit::MetresPerSecond || unit == TDisplayUnit::InchesWater;
}

std::string TwoDecimals(double v)
{
    return rtl::Format("%0.2f", { v });
}

// A limit as the display unit can hold it: to the unit, to a word and back.
float Quantised(int limit, TDisplayUnit unit)
{
    // Sending the limit through the unit to a word and back puts it on the same footing as a typed
    // value, which CheckInput sends through the same round trip.
    return ConvertToDisplay(ConvertToRaw(ConvertToDisplay(static_cast<uint16_t>(limit & 0xFFFF), unit), unit), unit);
}

} // namespace

TSettingUnits::TSettingUnits(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingUnits::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    minimum_ = rtl::AttributeToInt(GetXmlAttribute(node, "min"));
    maximum_ = rtl::AttributeToInt(GetXmlAttribute(node, "max"));
    defaultValue_ = rtl::AttributeToInt(GetXmlAttribute(node, "default"));
}

TDisplayUnit TSettingUnits::GetDisplayUnit() const
{
    return DisplayUnitOf(GetContainer().GetCurrentUnits());
}

std::string TSettingUnits::FormatUnitsValue(bool full) const
{
    if (IsUnread())
        return "-";
    const TDisplayUnit unit = GetDisplayUnit();
    // Without a units selector nothing says whether the word is a velocity or a pressure: it is
    // shown as the word itself, the number an entry is read as too.
    const float x = ConvertToDisplay(static_cast<uint16_t>(GetValue() & 0xFFFF), unit);
    // Whole units are truncated toward zero, not rounded: 12.9 shows as 12.
    std::string text = IsFractional(unit) ? TwoDecimals(x) : std::to_string(static_cast<int64_t>(std::trunc(x)));
    if (full && unit != TDisplayUnit::None)
        text += " " + GetContainer().GetCurrentUnits();
    return text;
}

double TSettingUnits::ParseEntry(const std::string& text, TDisplayUnit unit) const
{
    if (IsFractional(unit))
        return rtl::StrToFloat(text);
    return rtl::StrToInt(text);
}

bool TSettingUnits::CheckInput(const std::string& text)
{
    const TDisplayUnit unit = GetDisplayUnit();
    double x = 0;
    try {
        // A non-number fails here and is shown with the conversion error's own message.
        x = ParseEntry(text, unit);
    } catch (const rtl::EConvertError& e) {
        ShowError(e.Message());
        return false;
    }
    const float lo = Quantised(minimum_, unit);
    const float hi = Quantised(maximum_, unit);
    // A negative velocity is refused before conversion, with the minimum message.
    const bool negativeVelocity = !IsPressureUnit(unit) && unit != TDisplayUnit::None && x < 0;
    // The typed number goes to a word and back, so the limit test sees what would actually be
    // stored.
    const float v = ConvertToDisplay(ConvertToRaw(x, unit), unit);
    if (negativeVelocity || v < lo) {
        // Messages show the unquantised limits with two decimals, whatever the unit.
        ShowError(MinimumMessage(TwoDecimals(ConvertToDisplay(static_cast<uint16_t>(minimum_ & 0xFFFF), unit))));
        return false;
    }
    if (v > hi) {
        ShowError(MaximumMessage(TwoDecimals(ConvertToDisplay(static_cast<uint16_t>(maximum_ & 0xFFFF), unit))));
        return false;
    }
    return true;
}

bool TSettingUnits::TakesValue(int value) const
{
    // min and max may be given in either order, and the base class's test must pass too.
    return value >= std::min(minimum_, maximum_) && value <= std::max(minimum_, maximum_)
        && TSetting::TakesValue(value);
}

bool TSettingUnits::AcceptText(const std::string& text)
{
    if (!CheckInput(text))
        return false;
    const TDisplayUnit unit = GetDisplayUnit();
    // Parsed again as floating even for whole units; CheckInput already accepted the text.
    const int raw = ConvertToRaw(rtl::StrToFloat(text), unit);
    // Outside the base range nothing is stored, yet the edit is redrawn and the entry still counts
    // as taken.
    if (CheckRange(raw)) {
        if (raw != GetValue())
            MarkModified(true);
        SetValue(raw);
        WriteValue();
    }
    ShowValue(true);
    return true;
}

double TSettingUnits::ToDisplayValue(int value) const
{
    return UnitsBoundValue(value, GetDisplayUnit());
}

void TSettingUnits::AddCsvLine(rtl::TStrings& list)
{
    list.Add(CsvLine(GetName(), FormatUnitsValue(true)));
}

TSettingUnits::~TSettingUnits()
{
    TSettingUnits::DestroyControls();
}

void TSettingUnits::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    // Invisible settings get no controls.
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    skin::TsuiEdit* edit = edit_.Create(*this, parent, (HasLabel() ? kCaptionWidth : 0) + GetXOffset(),
        rowTop + GetYOffset(), kEditWidth, IsEnabled(),
        { [this] { return FormatUnitsValue(false); }, [this](const std::string& t) { return AcceptText(t); },
            [this](const std::string& t) { return CheckInput(t); } });
    CreateCopyButtons(parent, tag, 350, rowTop);
    ShowValue(true);
    edit->SetTag(tag);
}

void TSettingUnits::DestroyControls()
{
    TSetting::DestroyControls();
    edit_.Free();
}

void TSettingUnits::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    edit_.SetEnabled(enabled);
}

void TSettingUnits::ShowValue(bool full)
{
    edit_.SetText(FormatUnitsValue(full));
}

bool TSettingUnits::IsBeingEdited() const
{
    return edit_.IsEditing();
}

void TSettingUnits::CommitPendingEntry()
{
    edit_.CommitPendingEntry();
}

} // namespace settings
