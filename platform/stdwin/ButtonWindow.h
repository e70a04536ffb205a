#pragma once

#include "platform/base/Types.h"

// The standard class "BUTTON": push buttons (the default one framed), check boxes with two or
// three states, radio buttons (automatic ones exclusive within their WS_GROUP run of siblings),
// group boxes and owner-drawn buttons. A press follows the mouse under capture and clicks only
// when released over the button; Space presses from the keyboard. The parent hears BN_CLICKED
// (and, with BS_NOTIFY, BN_DOUBLECLICKED, BN_SETFOCUS, BN_KILLFOCUS) through WM_COMMAND.
namespace vcl {

void RegisterButtonClass();

// The size of the box of a check box or a radio button in the classic look.
inline constexpr int kCheckBoxSize = 13;

} // namespace vcl
