#pragma once

#include "platform/base/Types.h"

// The standard list box class "LISTBOX" and the combo box's list "ComboLBox", one window
// procedure for both. The list keeps its strings, item data, heights and selection itself and
// tells the window it was created under (WM_COMMAND with LBN_ codes, WM_MEASUREITEM,
// WM_DRAWITEM, WM_CTLCOLORLISTBOX), even after it is moved to another parent.
namespace vcl {

void RegisterListBoxClass();

// What a combo box's list tells its combo box beyond the LBN_ codes (in WM_COMMAND).
namespace combolist {
// The user released the mouse on a row (lParam of WM_COMMAND is the list).
inline constexpr win::WORD kChosen = 0x0100;
// The list lost its capture or was clicked outside: the drop-down closes without a choice.
inline constexpr win::WORD kCancelled = 0x0101;
// Private list messages from its combo box.
// wParam true: the list starts tracking the press that opened it (the button is still down).
inline constexpr win::UINT LBCB_STARTTRACK = 0x01AE;
inline constexpr win::UINT LBCB_ENDTRACK = 0x01AF;
} // namespace combolist

} // namespace vcl
