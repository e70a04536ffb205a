#pragma once

// The standard combo box class "COMBOBOX": a selection field (an "EDIT" child in the simple and
// drop-down styles), a drop-down button and a "ComboLBox" list that is a pop-up window below
// the field (a child in the simple style). The combo box tells the window it was created under
// (WM_COMMAND with CBN_ codes; WM_MEASUREITEM and WM_DRAWITEM with ODT_COMBOBOX for the rows and
// the field). Registering it also makes GetComboBoxInfo available from "user32".
namespace vcl {

void RegisterComboBoxClass();

} // namespace vcl
