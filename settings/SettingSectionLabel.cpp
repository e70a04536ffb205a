#include "settings/SettingSectionLabel.h"

#include "settings/Group.h"
#include "settings/SettingValueLabel.h"

#include "platform/vcl/Label.h"

namespace settings {

TSettingSectionLabel::TSettingSectionLabel(TGroup& owner, std::string caption)
    : TSetting(owner)
    , caption_(std::move(caption))
{
    SetName(caption_);
}

TSettingSectionLabel::~TSettingSectionLabel()
{
    TSettingSectionLabel::DestroyControls();
}

void TSettingSectionLabel::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    DestroyControls();
    NewValueLabel(label_, parent, kLeft, rowTop, kWidth, GetName(), IsEnabled())->SetTag(tag);
    ShowValue(true);
}

void TSettingSectionLabel::DestroyControls()
{
    TSetting::DestroyControls();
    FreeLabel(label_);
}

void TSettingSectionLabel::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (vcl::TLabel* label = label_.Get())
        label->SetEnabled(enabled);
}

void TSettingSectionLabel::ShowValue(bool)
{
    if (vcl::TLabel* label = label_.Get())
        label->SetCaption(GetName());
}

void TSettingSectionLabel::QueueWrite() { }

void TSettingSectionLabel::Prefix(const std::string& prefix)
{
    SetName(PrefixedName(prefix, caption_));
}

} // namespace settings
