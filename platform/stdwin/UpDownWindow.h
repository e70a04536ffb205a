#pragma once

#include "platform/base/Types.h"

// The standard class "msctls_updown32": two arrow buttons that step a position within a range
// (wrapping with UDS_WRAP), asking the parent first (UDN_DELTAPOS) and telling it after
// (WM_VSCROLL, or WM_HSCROLL with UDS_HORZ, SB_THUMBPOSITION then SB_ENDSCROLL on release). A
// held arrow repeats on the window system's clock, faster steps coming from the accelerations.
// With UDS_SETBUDDYINT the position is read from and written to the buddy window's text; with
// UDS_ARROWKEYS the Up and Down keys in the buddy step it; UDS_ALIGNRIGHT / UDS_ALIGNLEFT place
// it against the buddy.
namespace vcl {

void RegisterUpDownClass();

inline constexpr win::UINT kUpDownFirstDelay = 500;
inline constexpr win::UINT kUpDownRepeatDelay = 100;

} // namespace vcl
