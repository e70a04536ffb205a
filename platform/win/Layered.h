#pragma once

// Layered windows fed with whole pictures, and animated showing and hiding of windows.

#include "platform/gdi/GdiTypes.h"
#include "platform/base/Types.h"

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

// Shows (or with AW_HIDE hides) the window through `time` milliseconds of frames (200 for 0)
// and returns when it stands in its end state. AW_BLEND fades a top-level window in or out;
// AW_CENTER grows it from (shrinks it to) its centre; otherwise the AW_HOR_* and AW_VER_* flags
// say which way the window unrolls in place, or with AW_SLIDE slides in (out), its pixels moving
// with the edge. The frames follow the window system's clock; on a virtual clock the call moves
// the clock on by the animation's time itself, as the real call would take it. The window tree
// keeps the window's true place and styles throughout: only the display sees the frames. A
// child window shows or hides at once.
// FALSE (ERROR_INVALID_PARAMETER) when the window is already in the state asked for, belongs to
// another thread, is a child window asked to fade, or when no direction is given for a roll or
// slide; the window is then left as it was.
BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags);

} // namespace win
