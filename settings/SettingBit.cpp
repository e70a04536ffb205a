/*
 * Shows a read-only label whose text joins, for each "bit" field in the definition, its active or
 * inactive text for the current value. The same text becomes the CSV line. Controls are made only
 * for a visible setting, and ShowValue shows "-" while the value is unread.
 */
#include "settings/CsvLine.h"
#include "settings/SettingBit.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Label.h"
#include "settings/SettingValueLabel.h"
#include "settings/Xmlutil.h"

namespace settings {

TSettingBit::TSettingBit(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

TSettingBit::~TSettingBit()
{
    TSettingBit::DestroyControls();
}

void TSettingBit::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    // The label starts after the caption width only when the row has a caption, plus the setting's
    // own offsets.
    vcl::TLabel* label = NewValueLabel(valueLabel_, parent, (HasLabel() ? kCaptionWidth : 0) + GetXOffset(),
        rowTop + GetYOffset(), kWidth, FormatBitTexts(GetValue()), IsEnabled());
    ShowValue(true);
    label->SetTag(tag);
}

void TSettingBit::DestroyControls()
{
    TSetting::DestroyControls();
    FreeLabel(valueLabel_);
}

void TSettingBit::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetEnabled(enabled);
}

void TSettingBit::ShowValue(bool)
{
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetCaption(IsUnread() ? "-" : FormatBitTexts(GetValue()));
}

void TSettingBit::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    // Reloading replaces the earlier fields. Children that are not "bit" elements are skipped.
    bits_.clear();
    const io::IXMLNodeList children = node.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        if (child.GetNodeType() == io::ntElement && child.GetNodeName() == "bit")
            AddBitFromXml(child);
    }
}

void TSettingBit::AddBitFromXml(const io::IXMLNode& node)
{
    _BitDescription bit;
    bit.activeText = GetXmlAttribute(node, "activeText");
    bit.inactiveText = GetXmlAttribute(node, "inactiveText");
    bit.mask = rtl::AttributeToInt(GetXmlAttribute(node, "mask"));
    bits_.push_back(std::move(bit));
}

std::string TSettingBit::FormatBitTexts(int value) const
{
    std::string text;
    for (const _BitDescription& bit : bits_)
        text += ((value & bit.mask) == bit.mask ? bit.activeText : bit.inactiveText) + " - ";
    return text;
}

void TSettingBit::AddCsvLine(rtl::TStrings& list)
{
    list.Add(CsvLine(GetName(), FormatBitTexts(GetValue())));
}

} // namespace settings
