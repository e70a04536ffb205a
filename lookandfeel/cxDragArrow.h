#pragma once

// The green arrow that marks where a dragged item will drop: its bounds beside an area, its
// seven points, and its drawing.

#include "platform/base/Types.h"

#include <array>

namespace lookandfeel {

enum TcxArrowPlace { apLeft, apTop, apRight, apBottom };

win::RECT GetDragAndDropArrowBounds(
    const win::RECT& areaBounds, const win::RECT& clientRect, TcxArrowPlace place);
// With forRegion the points reach one pixel further, as a region's exclusive edges need.
std::array<win::POINT, 7> GetDragAndDropArrowPoints(
    const win::RECT& bounds, TcxArrowPlace place, bool forRegion);
void DrawDragAndDropArrow(win::HDC dc, const win::RECT& bounds, TcxArrowPlace place);

} // namespace lookandfeel
