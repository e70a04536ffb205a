/*
 * A caption-only row: it builds one label at a fixed left and width showing the setting's name,
 * where the name is the constructor's caption with an optional prefix. The label is reached
 * through a weak link, so enabling and showing do nothing once it is gone. QueueWrite is empty, so
 * the row never queues a write.
 */
#include "settings/SettingSectionLabel.h"

#include "settings/Group.h"

#include "platform/classes/Create.h"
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
    // Any label from an earlier call is dropped first, so calling CreateControls twice leaves only
    // one label.
    DestroyControls();
    auto* label = vcl::Create<vcl::TLabel>(parent);
    label->SetParent(parent);
    label->SetLeft(kLeft);
    label->SetTop(rowTop);
    label->SetCaption(GetName());
    label->SetAutoSize(false);
    label->SetWidth(kWidth);
    label->SetEnabled(IsEnabled());
    label->SetTag(tag);
    label_ = label;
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
    // Built from caption_, which keeps the constructor's text unchanged, rather than from
    // GetName(), so prefixes never stack.
    SetName(PrefixedName(prefix, caption_));
}

} // namespace settings
