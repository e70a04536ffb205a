#include "settings/SettingInt.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "settings/Xmlutil.h"

#include <algorithm>

namespace settings {

TSettingInt::TSettingInt(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingInt::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    minimum_ = rtl::AttributeToInt(GetXmlAttribute(node, "min"));
    maximum_ = rtl::AttributeToInt(GetXmlAttribute(node, "max"));
    defaultValue_ = rtl::AttributeToInt(GetXmlAttribute(node, "default"));
    valueText_ = GetXmlAttribute(node, "value_text");
    disabledValue_ = node.HasAttribute("DisabledValue") ? rtl::AttributeToInt(node.GetAttribute("DisabledValue"))
                                                        : minimum_ - 1;
}

std::string TSettingInt::FormatValue(bool full) const
{
    if (GetValue() == disabledValue_)
        return "-";
    std::string text = std::to_string(GetValue());
    if (full)
        text += " " + valueText_;
    return text;
}

bool TSettingInt::CheckInput(const std::string& text)
{
    int32_t n = 0;
    try {
        n = rtl::StrToInt(text);
    } catch (const rtl::EConvertError& e) {
        ShowError(e.Message());
        return false;
    }
    // A definition whose limits are the wrong way round still has a range the user can enter.
    const int lo = std::min(minimum_, maximum_);
    const int hi = std::max(minimum_, maximum_);
    if (n < lo) {
        ShowError(MinimumMessage(std::to_string(lo)));
        return false;
    }
    if (n > hi) {
        ShowError(MaximumMessage(std::to_string(hi)));
        return false;
    }
    return true;
}

bool TSettingInt::AcceptText(const std::string& text)
{
    if (!CheckInput(text))
        return false;
    const int n = rtl::StrToInt(text);
    if (CheckRange(n) && n != GetValue()) {
        SetValue(n);
        MarkModified(true);
        WriteValue();
    }
    ShowValue(true);
    return true;
}

void TSettingInt::AddCsvLine(rtl::TStrings& list)
{
    list.Add(GetName() + "," + std::to_string(GetValue()) + " " + valueText_);
}

} // namespace settings
