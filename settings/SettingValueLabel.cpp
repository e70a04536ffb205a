/*
 * Replaces the label a weak link holds with a fresh one: the old label is freed, the new one is
 * built hidden, given position, caption and a fixed width with auto-size off, then shown as asked
 * and stored in the link.
 */
#include "settings/SettingValueLabel.h"

#include "platform/classes/Create.h"

namespace settings {

vcl::TLabel* NewValueLabel(vcl::TWeakLink<vcl::TLabel>& link, vcl::TWinControl* parent, int left, int top,
    int width, const std::string& text, bool enabled, bool visible)
{
    if (vcl::TLabel* old = link.Get())
        vcl::Free(old);
    auto* label = vcl::Create<vcl::TLabel>(parent);
    label->SetVisible(false);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(text);
    label->SetAutoSize(false);
    label->SetWidth(width);
    label->SetEnabled(enabled);
    label->SetVisible(visible);
    link = label;
    return label;
}

} // namespace settings
