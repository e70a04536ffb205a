/*
 * A value shown read-only in a TLabel beside the row's caption. Nothing is ever queued for
 * writing. With label_only, the value label is hidden and reads and writes are skipped, while the
 * base's caption stays. FormatValueText supplies the text for both the page and the CSV export.
 * ToDisplayValue converts the value for settings that use this one as a bound.
 */
#include "settings/CsvLine.h"
#include "settings/SettingLabel.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Label.h"
#include "settings/Settings.h"
#include "settings/UnitsConversion.h"
#include "settings/Xmlutil.h"

namespace settings {

TSettingLabel::TSettingLabel(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

TSettingLabel::~TSettingLabel()
{
    TSettingLabel::DestroyControls();
}

void TSettingLabel::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    defaultValue_ = rtl::AttributeToInt(GetXmlAttribute(node, "default"));
    // Each optional attribute keeps the member's default when it is absent: label_only false,
    // offset kDefaultLabelOffset, empty value text.
    if (node.HasAttribute("label_only"))
        labelOnly_ = rtl::AttributeToBool(node.GetAttribute("label_only"));
    if (node.HasAttribute("LabelOffset"))
        labelOffset_ = rtl::AttributeToInt(node.GetAttribute("LabelOffset"));
    if (node.HasAttribute("value_text"))
        valueText_ = node.GetAttribute("value_text");
}

void TSettingLabel::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    // A label left from an earlier layout is freed first, so a repeated layout never leaves two
    // labels.
    if (vcl::TLabel* old = valueLabel_.Get())
        vcl::Free(old);
    auto* label = vcl::Create<vcl::TLabel>(parent);
    label->SetVisible(false);
    label->SetParent(parent);
    label->SetLeft((HasLabel() ? labelOffset_ : 0) + GetXOffset());
    label->SetTop(rowTop + GetYOffset());
    // label_only hides the value, but the label is still created and linked.
    label->SetVisible(!labelOnly_);
    // Sized to a line of text first, then to the row's width.
    label->SetCaption(FormatValueText(true));
    label->SetAutoSize(false);
    label->SetWidth(kWidth);
    label->SetEnabled(IsEnabled());
    valueLabel_ = label;
    // Runs after valueLabel_ is set, since ShowValue finds the label only through the link.
    ShowValue(true);
    label->SetTag(tag);
}

void TSettingLabel::DestroyControls()
{
    TSetting::DestroyControls();
    FreeLabel(valueLabel_);
}

void TSettingLabel::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetEnabled(enabled);
}

std::string TSettingLabel::FormatValueText(bool full) const
{
    // Unlike the int kind, this kind has no disabled value: only an unread setting shows "-".
    if (IsUnread())
        return "-";
    std::string text = std::to_string(GetValue());
    if (full)
        text += " " + valueText_;
    return text;
}

void TSettingLabel::ShowValue(bool full)
{
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetCaption(FormatValueText(full));
}

// Never queues a write: the label only shows what is read.
void TSettingLabel::QueueWrite() { }

void TSettingLabel::QueueRead()
{
    if (!labelOnly_)
        TSetting::QueueRead();
}

void TSettingLabel::AddCsvLine(rtl::TStrings& list)
{
    list.Add(CsvLine(GetName(), FormatValueText(true)));
}

double TSettingLabel::ToDisplayValue(int value) const
{
    // As a bound of a units setting the label's word compares as the units kind's own words do.
    return UnitsBoundValue(value, DisplayUnitOf(GetContainer().GetCurrentUnits()));
}

// With label_only the value is neither stored nor read, matching QueueRead.
void TSettingLabel::WriteValue()
{
    if (!labelOnly_)
        TSetting::WriteValue();
}

} // namespace settings
