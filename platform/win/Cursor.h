#pragma once

// Cursors as data: a shape id (the standard IDC_ numbers, or a registered custom shape) and a
// hot spot. The display backend turns the current one into a real pointer.

#include "platform/base/Types.h"

namespace win {

inline constexpr uintptr_t IDC_ARROW = 32512;
inline constexpr uintptr_t IDC_IBEAM = 32513;
inline constexpr uintptr_t IDC_WAIT = 32514;
inline constexpr uintptr_t IDC_CROSS = 32515;
inline constexpr uintptr_t IDC_UPARROW = 32516;
inline constexpr uintptr_t IDC_SIZENWSE = 32642;
inline constexpr uintptr_t IDC_SIZENESW = 32643;
inline constexpr uintptr_t IDC_SIZEWE = 32644;
inline constexpr uintptr_t IDC_SIZENS = 32645;
inline constexpr uintptr_t IDC_SIZEALL = 32646;
inline constexpr uintptr_t IDC_NO = 32648;
inline constexpr uintptr_t IDC_HAND = 32649;
inline constexpr uintptr_t IDC_APPSTARTING = 32650;
inline constexpr uintptr_t IDC_HELP = 32651;

struct CursorInfo {
    uintptr_t shape = 0; // IDC_ number, or the id given to CreateCursorShape
    POINT hotSpot;
    SIZE size;
};

// Standard cursors only (instance null, name an IDC_ number); null otherwise.
HCURSOR LoadCursor(HINSTANCE instance, uintptr_t idcName);
// A cursor of the program's own (drag cursors and the like), described by a shape id.
HCURSOR CreateCursorShape(uintptr_t shape, POINT hotSpot, SIZE size);
BOOL DestroyCursor(HCURSOR cursor);
bool GetCursorInfoOf(HCURSOR cursor, CursorInfo* info);
HCURSOR SetCursor(HCURSOR cursor); // answers the previous one
HCURSOR GetCursor();
int ShowCursor(BOOL show); // display counter

} // namespace win
