#pragma once

// Layered windows fed with whole pictures, and window show/hide animation (shown at once: there
// is no animation, the end state is what counts).

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Types.h"

namespace win {

inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;

// Moves and sizes the window (when given) and takes its pixels from src at srcPoint; with
// ULW_ALPHA the blend's constant alpha and, with AC_SRC_ALPHA, the pixels' own (premultiplied)
// alpha decide how it shows. FALSE with ERROR_INVALID_PARAMETER for a window without WS_EX_LAYERED.
BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, const POINT* dstPoint, const SIZE* size, HDC src,
    const POINT* srcPoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

inline constexpr DWORD AW_HOR_POSITIVE = 0x00000001;
inline constexpr DWORD AW_HOR_NEGATIVE = 0x00000002;
inline constexpr DWORD AW_VER_POSITIVE = 0x00000004;
inline constexpr DWORD AW_VER_NEGATIVE = 0x00000008;
inline constexpr DWORD AW_CENTER = 0x00000010;
inline constexpr DWORD AW_HIDE = 0x00010000;
inline constexpr DWORD AW_ACTIVATE = 0x00020000;
inline constexpr DWORD AW_SLIDE = 0x00040000;
inline constexpr DWORD AW_BLEND = 0x00080000;

// FALSE when the window is already in the state asked for.
BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags);

} // namespace win
