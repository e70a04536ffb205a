#include "settings/SettingDropDownLabel.h"

#include "platform/rtl/AttrConv.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "settings/ItemPicture.h"

namespace settings {

TSettingDropDownLabel::TSettingDropDownLabel(TGroup& owner, int groupIndex)
    : TSettingDropDown(owner, groupIndex)
{
}

TSettingDropDownLabel::~TSettingDropDownLabel()
{
    TSettingDropDownLabel::DestroyControls();
}

void TSettingDropDownLabel::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    if (UsesImages()) {
        DestroyControls();
        SetPicture(NewItemPicture(parent, ImagePathOfValue(GetValue()), GetXOffset(), rowTop + GetYOffset()));
        return;
    }
    TSettingDropDown::CreateControls(parent, tag, rowTop);
    if (vcl::TLabel* old = valueLabel_.Get())
        vcl::Free(old);
    auto* label = vcl::Create<vcl::TLabel>(parent);
    label->SetParent(parent);
    label->SetLeft((HasLabel() ? labelOffset_ : 0) + GetXOffset());
    label->SetTop(rowTop + GetYOffset());
    label->SetCaption(TextOfValue(GetValue()));
    label->SetAutoSize(false);
    label->SetWidth(kWidth);
    label->SetTag(tag);
    label->SetEnabled(IsEnabled());
    valueLabel_ = label;
    ShowValue(true);
    HideCombo();
    label->SetVisible(true);
}

void TSettingDropDownLabel::DestroyControls()
{
    TSettingDropDown::DestroyControls();
    FreeLabel(valueLabel_);
}

void TSettingDropDownLabel::ShowValue(bool)
{
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetCaption(TextOfValue(GetValue()));
}

void TSettingDropDownLabel::LoadFromXml(const io::IXMLNode& node)
{
    TSettingDropDown::LoadFromXml(node);
    if (node.HasAttribute("LabelOffset"))
        labelOffset_ = rtl::AttributeToInt(node.GetAttribute("LabelOffset"));
}

} // namespace settings
