#pragma once

// The clip region of a DC, combined with the window system's visible region.

#include "platform/gdi/GdiTypes.h"

namespace win {

int SelectClipRgn(HDC dc, HRGN region); // null region: no clip
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// 1 and a copy in region when the DC has a clip region, 0 when it has none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
int GetClipBox(HDC dc, RECT* box);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);

} // namespace win
