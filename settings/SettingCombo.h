#pragma once

// The skinned drop-down list of a setting row: owned by the row's parent, invisible while it is
// set up, in the program's style, no typing, filled with the items' texts.

#include "settings/SettingDropDown.h"
#include "skin/SUIComboBox.h"

#include <functional>
#include <vector>

namespace settings {

// A new list of the setting's row; onChange runs as the row's handler (RowHandler).
skin::TsuiComboBox* NewRowCombo(TSetting& owner, vcl::TWinControl* parent, int left, int top, int width,
    int tag, bool enabled, const std::vector<_DDType>& items, std::function<void(int index)> onChange);
// Replaces the combo's items with the texts of the list.
void FillCombo(skin::TsuiComboBox* combo, const std::vector<_DDType>& items);
void FreeRowCombo(vcl::TWeakLink<skin::TsuiComboBox>& combo);

} // namespace settings
