/*
 * Builds, refills and frees the skinned drop-down lists that setting rows place on a page.
 * NewRowCombo sets up a new list while it is hidden, routes its changes through the row's handler
 * and fills it. FillCombo swaps the texts, and FreeRowCombo empties the row's link before freeing
 * the list.
 */
#include "settings/SettingCombo.h"

#include "platform/classes/Create.h"

namespace settings {

skin::TsuiComboBox* NewRowCombo(TSetting& owner, vcl::TWinControl* parent, int left, int top, int width,
    int tag, bool enabled, const std::vector<_DDType>& items, std::function<void(int index)> onChange)
{
    auto* combo = vcl::Create<skin::TsuiComboBox>(parent);
    combo->SetVisible(false);
    combo->SetParent(parent);
    combo->SetLeft(left);
    combo->SetTop(top);
    combo->SetUIStyle(skin::WinXP);
    combo->Items()->Clear();
    combo->SetStyle(vcl::csDropDownList);
    combo->SetWidth(width);
    combo->SetTag(tag);
    if (onChange) {
        // The handler captures a weak link instead of the raw pointer, so a call made after the
        // list is gone finds Get empty and skips the callback.
        vcl::TWeakLink<skin::TsuiComboBox> self(combo);
        // A refused choice waits in a message box, in whose loop the re-read's timer runs.
        combo->OnChange = RowHandler(owner, [self, f = std::move(onChange)](rtl::TObject*) {
            if (skin::TsuiComboBox* c = self.Get())
                f(c->ItemIndex());
        });
    }
    combo->SetEnabled(enabled);
    FillCombo(combo, items);
    return combo;
}

void FillCombo(skin::TsuiComboBox* combo, const std::vector<_DDType>& items)
{
    if (!combo)
        return;
    combo->Items()->Clear();
    for (const _DDType& item : items)
        combo->Items()->Add(item.text);
}

void FreeRowCombo(vcl::TWeakLink<skin::TsuiComboBox>& combo)
{
    // The pointer is taken and the link emptied before the free, so the link is empty afterwards
    // whatever the free does; an empty link frees nothing.
    skin::TsuiComboBox* doomed = combo.Get();
    combo.Reset();
    if (doomed)
        vcl::Free(doomed);
}

} // namespace settings
