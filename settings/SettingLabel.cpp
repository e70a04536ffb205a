#include "settings/CsvLine.h"
#include "settings/SettingLabel.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Label.h"
#include "settings/SettingValueLabel.h"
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
    vcl::TLabel* label = NewValueLabel(valueLabel_, parent, (HasLabel() ? labelOffset_ : 0) + GetXOffset(),
        rowTop + GetYOffset(), kWidth, FormatValueText(true), IsEnabled(), !labelOnly_);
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

void TSettingLabel::WriteValue()
{
    if (!labelOnly_)
        TSetting::WriteValue();
}

} // namespace settings
