#pragma once

#include "platform/base/Types.h"

// The standard "STATIC" window class, as far as programs use it here: a window that shows a
// bitmap (SS_BITMAP, set with STM_SETIMAGE) at its top left, and answers hit tests as
// transparent when it is a child, as a label does.
namespace vcl {

inline constexpr win::DWORD SS_BITMAP = 0x0000000E;
inline constexpr win::UINT STM_SETIMAGE = 0x0172;
inline constexpr win::UINT STM_GETIMAGE = 0x0173;
inline constexpr win::WPARAM IMAGE_BITMAP = 0;

void RegisterStaticClass();

} // namespace vcl
