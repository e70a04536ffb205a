#include "settings/SettingBit.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/StringList.h"
#include "settings/Xmlutil.h"

namespace settings {

TSettingBit::TSettingBit(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingBit::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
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
    list.Add(GetName() + "," + FormatBitTexts(GetValue()));
}

} // namespace settings
