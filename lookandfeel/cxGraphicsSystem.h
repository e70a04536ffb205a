#pragma once

// What the drawing routines keep from start-up to shut-down: the operating system's AlphaBlend
// (bound late from "msimg32", absent is no error), the one-pixel checkerboard brush and the stock
// brushes of the 31 system colours. Start-up and shut-down are counted.

#include "platform/gdi/GdiTypes.h"
#include "platform/base/Types.h"

namespace lookandfeel {

void cxGraphicsInitialize();
void cxGraphicsFinalize();

// The bound AlphaBlend, or null (then every caller blends by itself).
using TAlphaBlendProc
    = win::BOOL (*)(win::HDC, int, int, int, int, win::HDC, int, int, int, int, win::BLENDFUNCTION);
TAlphaBlendProc BoundAlphaBlend();

// 0 outside start-up .. shut-down.
win::HBRUSH cxHalfToneBrush();
// True for the stock brush of a system colour.
bool IsSystemBrush(win::HBRUSH brush);

} // namespace lookandfeel
