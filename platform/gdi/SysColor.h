#pragma once

#include "platform/base/SysColors.h"

namespace gdi {

inline constexpr int kSysColorCount = win::COLOR_COUNT;

// The current value of a system colour, as the window system's environment reports it.
inline win::COLORREF SysColorRef(int index)
{
    return win::GetSysColor(index);
}

} // namespace gdi
