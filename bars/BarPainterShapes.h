#pragma once

// Small shapes the painters draw with pens and brushes of their own: filled triangles and
// one-pixel polylines. Each creates its pen and brush and deletes them before returning.

#include "platform/gdi/GdiTypes.h"

#include <initializer_list>

namespace bars {

class TCustomdxBarControl;

// A filled triangle in one colour (outline and inside).
void FillTriangle(win::HDC dc, const win::POINT (&points)[3], win::COLORREF color);
// A one-pixel polyline through the points (the last point is not drawn, as LineTo leaves it).
void DrawPolyline(win::HDC dc, win::COLORREF color, std::initializer_list<win::POINT> points);

// The mark elements of the Enhanced look, which the Flat look shares: the customize triangle and,
// when the toolbar hides items, two chevrons in button text.
void DrawEnhancedMarkElements(TCustomdxBarControl* bar, win::HDC dc, const win::RECT& r);
// One chevron of those, two pixels thick, at position p along the bar.
void DrawEnhancedChevron(TCustomdxBarControl* bar, win::HDC dc, int p, bool small);

} // namespace bars
