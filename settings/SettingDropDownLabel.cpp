#include "settings/SettingDropDownLabel.h"

#include "platform/rtl/AttrConv.h"

namespace settings {

TSettingDropDownLabel::TSettingDropDownLabel(TGroup& owner, int groupIndex)
    : TSettingDropDown(owner, groupIndex)
{
}

void TSettingDropDownLabel::LoadFromXml(const io::IXMLNode& node)
{
    TSettingDropDown::LoadFromXml(node);
    if (node.HasAttribute("LabelOffset"))
        labelOffset_ = rtl::AttributeToInt(node.GetAttribute("LabelOffset"));
}

} // namespace settings
