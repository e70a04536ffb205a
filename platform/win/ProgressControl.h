#pragma once

// The progress bar class "msctls_progress32": its styles, messages and the range record.

#include "platform/win/Messages.h"
#include "platform/base/Types.h"

namespace win {

inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;

inline constexpr UINT PBM_SETRANGE = WM_USER + 1; // lParam: low word minimum, high word maximum
inline constexpr UINT PBM_SETPOS = WM_USER + 2; // answers the previous position
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3; // answers the previous position
inline constexpr UINT PBM_SETSTEP = WM_USER + 4; // answers the previous step
inline constexpr UINT PBM_STEPIT = WM_USER + 5; // answers the previous position
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6; // wParam minimum, lParam maximum
inline constexpr UINT PBM_GETRANGE = WM_USER + 7; // wParam: TRUE for the minimum; lParam: PBRANGE* or 0
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_SETBARCOLOR = WM_USER + 9; // lParam colour, CLR_DEFAULT for the system's
inline constexpr UINT PBM_GETSTEP = WM_USER + 13;
inline constexpr UINT PBM_SETBKCOLOR = 0x2001; // CCM_SETBKCOLOR

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

} // namespace win
