#pragma once

#include "platform/base/Types.h"

namespace win {

// The colour the device shows for `color`: the colour itself on 32-bit surfaces, black or white on
// a monochrome one. CLR_INVALID for a dead DC.
COLORREF GetNearestColor(HDC dc, COLORREF color);

} // namespace win
