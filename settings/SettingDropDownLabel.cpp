/*
 * Shows a drop-down setting as a text label of the value's item instead of its list, or as the
 * item's picture when UseImages is set. The base builds the row and the list, which is then
 * hidden, and only the label is made visible. The label shows a dash while no value was read and
 * no unit was chosen.
 */
#include "settings/SettingDropDownLabel.h"

#include "platform/rtl/AttrConv.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "settings/ItemPicture.h"
#include "settings/SettingValueLabel.h"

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
        // The picture's top here adds the row's top to the Y offset.
        SetPicture(NewItemPicture(parent, ImagePathOfValue(GetValue()), GetXOffset(), rowTop + GetYOffset()));
        ShowValue(true);
        return;
    }
    TSettingDropDown::CreateControls(parent, tag, rowTop);
    // With a label, the text starts at LabelOffset plus the X offset; without one, at the X offset
    // alone.
    vcl::TLabel* label = NewValueLabel(valueLabel_, parent, (HasLabel() ? labelOffset_ : 0) + GetXOffset(),
        rowTop + GetYOffset(), kWidth, TextOfValue(GetValue()), IsEnabled(), false);
    label->SetTag(tag);
    // ShowValue runs again after the base's call, so the new label gets its caption by the same
    // rule.
    ShowValue(true);
    HideCombo();
    label->SetVisible(true);
}

void TSettingDropDownLabel::DestroyControls()
{
    TSettingDropDown::DestroyControls();
    FreeLabel(valueLabel_);
}

void TSettingDropDownLabel::SetEnabled(bool enabled)
{
    TSettingDropDown::SetEnabled(enabled);
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetEnabled(enabled);
}

void TSettingDropDownLabel::ShowValue(bool)
{
    if (vcl::TLabel* label = valueLabel_.Get())
        label->SetCaption(ShowsNotRead() ? "-" : TextOfValue(GetValue()));
    ShowPicture();
}

void TSettingDropDownLabel::LoadFromXml(const io::IXMLNode& node)
{
    TSettingDropDown::LoadFromXml(node);
    if (node.HasAttribute("LabelOffset"))
        labelOffset_ = rtl::AttributeToInt(node.GetAttribute("LabelOffset"));
}

} // namespace settings
