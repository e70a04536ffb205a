#pragma once

// The drop-down and sub-menu arrows of item controls: a filled triangle centred in a rectangle,
// engraved when disabled in the three-dimensional looks.

#include "platform/gdi/GdiTypes.h"

namespace bars {

enum TdxArrowType { atRight, atDown };

// A triangle of `size` rows centred in r.
void DrawLargeItemArrow(win::HDC dc, const win::RECT& r, TdxArrowType arrowType, int size, bool selected,
    bool enabled, bool flat);
// The arrow sized from r: 8 less than its width (down) or 6 less than its height (right), halved,
// at least 3 rows.
void DrawItemArrow(
    win::HDC dc, const win::RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat);
// The rows DrawItemArrow gives a rectangle.
int ItemArrowSize(const win::RECT& r, TdxArrowType arrowType);

} // namespace bars
