#pragma once

// The standard class "msctls_updown32": a pair of arrow buttons that step a position, often
// shown in a buddy window beside it; its styles, messages and notification.

#include "platform/win/Notify.h"

namespace win {

inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";

inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
inline constexpr DWORD UDS_HOTTRACK = 0x0100;

inline constexpr UINT UDM_SETRANGE = WM_USER + 101; // lParam: low word maximum, high word minimum
inline constexpr UINT UDM_GETRANGE = WM_USER + 102; // answers MAKELONG(maximum, minimum)
inline constexpr UINT UDM_SETPOS = WM_USER + 103; // lParam's low word; answers the previous position
inline constexpr UINT UDM_GETPOS = WM_USER + 104; // high word non-zero when the buddy's text is no number
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105; // answers the previous buddy
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETACCEL = WM_USER + 107; // wParam count, lParam UDACCEL*
inline constexpr UINT UDM_GETACCEL = WM_USER + 108;
inline constexpr UINT UDM_SETBASE = WM_USER + 109; // 10 or 16
inline constexpr UINT UDM_GETBASE = WM_USER + 110;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111; // wParam minimum, lParam maximum
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112; // wParam int* minimum, lParam int* maximum
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114; // lParam: BOOL* set when the buddy's text is no number

inline constexpr int UD_MAXVAL = 0x7FFF;
inline constexpr int UD_MINVAL = -UD_MAXVAL;

// After the press has lasted nSec seconds, each step moves by nInc.
struct UDACCEL {
    UINT nSec = 0;
    UINT nInc = 0;
};

inline constexpr UINT UDN_FIRST = 0u - 721u;
// Sent before the position changes; a non-zero answer keeps it.
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

} // namespace win
