#pragma once

#include "platform/gdi/GdiTypes.h"

namespace win {

// GRADIENT_FILL_RECT_H / _V: each GRADIENT_RECT fills the rectangle between its two vertices
// (right and bottom exclusive), the colour running from the first vertex's to the second's
// across x or y. GRADIENT_FILL_TRIANGLE: each GRADIENT_TRIANGLE with colours interpolated
// between its corners. The alpha byte is written from the vertices' Alpha.
BOOL GradientFill(
    HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode);

} // namespace win
