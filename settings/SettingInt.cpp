/*
 * An integer setting typed into a TRowEdit. Its limits, default, disabled value and units text
 * come from the definition node. The edit gets three rules: the bare value as entry text,
 * AcceptText on exit and CheckInput on Enter. Text that passes is stored and written only when it
 * differs from the current value. FormatValue shows "-" for the disabled value or an unread
 * setting.
 */
#include "settings/CsvLine.h"
#include "settings/SettingInt.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "settings/SettingEdit.h"
#include "settings/Xmlutil.h"

#include <algorithm>

namespace settings {

TSettingInt::TSettingInt(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

TSettingInt::~TSettingInt()
{
    TSettingInt::DestroyControls();
}

void TSettingInt::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    minimum_ = rtl::AttributeToInt(GetXmlAttribute(node, "min"));
    maximum_ = rtl::AttributeToInt(GetXmlAttribute(node, "max"));
    defaultValue_ = rtl::AttributeToInt(GetXmlAttribute(node, "default"));
    valueText_ = GetXmlAttribute(node, "value_text");
    // Without DisabledValue, one below the minimum marks the setting as off: min 0 gives -1, which
    // FormatValue shows as "-" and TakesValue lets through although it is out of range.
    disabledValue_ = node.HasAttribute("DisabledValue") ? rtl::AttributeToInt(node.GetAttribute("DisabledValue"))
                                                        : minimum_ - 1;
}

std::string TSettingInt::FormatValue(bool full) const
{
    if (GetValue() == disabledValue_ || IsUnread())
        return "-";
    std::string text = std::to_string(GetValue());
    if (full)
        text += " " + valueText_;
    return text;
}

bool TSettingInt::TakesValue(int value) const
{
    // The limits count in either order: min 10, max 0 still takes 0 to 10, and the base's
    // TakesValue must agree as well.
    const bool inRange = value >= std::min(minimum_, maximum_) && value <= std::max(minimum_, maximum_);
    return (inRange || value == disabledValue_) && TSetting::TakesValue(value);
}

bool TSettingInt::CheckInput(const std::string& text)
{
    int32_t n = 0;
    // A definition whose limits are the wrong way round still has a range the user can enter.
    return ParseIntEntry(text, n) && CheckIntRange(n, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

bool TSettingInt::AcceptText(const std::string& text)
{
    if (!CheckInput(text))
        return false;
    const int n = rtl::StrToInt(text);
    // A value CheckRange turns down still returns true, so the exit is not refused and the edit
    // shows the stored value again. An unchanged value is neither marked modified nor written.
    if (CheckRange(n) && n != GetValue()) {
        SetValue(n);
        MarkModified(true);
        WriteValue();
    }
    ShowValue(true);
    return true;
}

void TSettingInt::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    CreateControlsAt(parent, tag, rowTop, GetXOffset(), GetYOffset());
    // The caption's width is skipped only when the row has no caption; XOffset shifts the edit in
    // both cases.
    skin::TsuiEdit* edit = edit_.Create(*this, parent, (HasLabel() ? kCaptionWidth : 0) + GetXOffset(),
        rowTop + GetYOffset(), kEditWidth, IsEnabled(),
        { [this] { return std::to_string(GetValue()); },
            [this](const std::string& t) { return AcceptText(t); },
            [this](const std::string& t) { return CheckInput(t); } });
    // The value shown may be older than the unit's: the row takes input only once SetEnabled
    // says the read that follows the page's display has ended.
    edit->SetReadOnly(true);
    CreateCopyButtons(parent, tag, 350, rowTop);
    // Runs once the edit exists, so the full form with the units text fills it.
    ShowValue(true);
    edit->SetTag(tag);
}

void TSettingInt::DestroyControls()
{
    TSetting::DestroyControls();
    edit_.Free();
}

void TSettingInt::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    edit_.SetEnabled(enabled);
}

// TRowEdit::SetText leaves text the user is typing in place.
void TSettingInt::ShowValue(bool full)
{
    edit_.SetText(FormatValue(full));
}

bool TSettingInt::IsBeingEdited() const
{
    return edit_.IsEditing();
}

void TSettingInt::CommitPendingEntry()
{
    edit_.CommitPendingEntry();
}

void TSettingInt::AddCsvLine(rtl::TStrings& list)
{
    // Writes the raw number and units text even for the disabled value, where FormatValue would
    // give "-".
    list.Add(CsvLine(GetName(), std::to_string(GetValue()) + " " + valueText_));
}

} // namespace settings
