/*
 * Geometry and drawing of the drop arrow. GetDragAndDropArrowBounds places a 9x11 or 11x9 box
 * beside a corner of the area. GetDragAndDropArrowPoints turns that box into a seven-point
 * polygon, with a shaft and a head pointing at the area. DrawDragAndDropArrow fills that polygon
 * in green with a black outline.
 */
#include "lookandfeel/cxDragArrow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/base/Rects.h"

#include <algorithm>

namespace lookandfeel {

win::RECT GetDragAndDropArrowBounds(
    const win::RECT& areaBounds, const win::RECT& clientRect, TcxArrowPlace place)
{
    win::RECT a = areaBounds;
    // Clamps the area into the client rectangle so that the arrow stays beside visible pixels. For
    // example, area {-20,10,50,30} in client {0,0,100,100} with apLeft gives a.left 0 and a.top
    // 10, so the bounds are {-9,5,0,16}. An empty client rectangle means no clamping.
    if (!win::IsRectEmpty(&clientRect)) {
        a.left = std::clamp(a.left, clientRect.left, clientRect.right - 1);
        a.right = std::clamp(a.right, clientRect.left, clientRect.right - 1);
        a.top = std::clamp(a.top, clientRect.top, clientRect.bottom - 1);
        a.bottom = std::clamp(a.bottom, clientRect.top, clientRect.bottom - 1);
    }
    // Left and right arrows span top-5..top+6 and are centred on the area's top edge; top and
    // bottom arrows span left-5..left+6 and are centred on its left edge.
    switch (place) {
    case apLeft:
        return { a.left - 9, a.top - 5, a.left, a.top + 6 };
    case apRight:
        return { a.right, a.top - 5, a.right + 9, a.top + 6 };
    case apTop:
        return { a.left - 5, a.top - 9, a.left + 6, a.top };
    case apBottom:
    default:
        return { a.left - 5, a.bottom, a.left + 6, a.bottom + 9 };
    }
}

std::array<win::POINT, 7> GetDragAndDropArrowPoints(
    const win::RECT& bounds, TcxArrowPlace place, bool forRegion)
{
    // d adds one pixel to the right and bottom coordinates for regions. For example, apLeft on
    // {0,0,9,11} without the region gives a shaft over y 3..7 and x 0..3, a head over y 0..10, and
    // a tip at (8,5), pointing right toward the area.
    const int l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom, d = forRegion ? 1 : 0;
    switch (place) {
    case apLeft:
        return { { { l + 3, t - d }, { l + 3, t + 3 }, { l, t + 3 }, { l, b - 4 + d }, { l + 3, b - 4 + d },
            { l + 3, b - 1 + d }, { r - 1 + d, t + 5 } } };
    case apTop:
        return { { { l + 3, t }, { r - 4 + d, t }, { r - 4 + d, t + 3 }, { r - 1 + d, t + 3 },
            { l + 5, b - 1 + d }, { l, t + 3 }, { l + 3, t + 3 } } };
    case apRight:
        return { { { r - 4 + d, t - d }, { r - 4 + d, t + 3 }, { r - 1 + d, t + 3 }, { r - 1 + d, b - 4 + d },
            { r - 4 + d, b - 4 + d }, { r - 4 + d, b - 1 + d }, { l, t + 5 } } };
    case apBottom:
    default:
        return { { { l + 3, b - 1 + d }, { r - 4 + d, b - 1 + d }, { r - 4 + d, b - 4 + d },
            { r - 1 + d, b - 4 + d }, { l + 5, t - d }, { l - d, b - 4 + d }, { l + 3, b - 4 } } };
    }
}

void DrawDragAndDropArrow(win::HDC dc, const win::RECT& bounds, TcxArrowPlace place)
{
    const auto points = GetDragAndDropArrowPoints(bounds, place, false);
    const win::HBRUSH brush = win::CreateSolidBrush(win::RGB(0, 255, 0));
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::RGB(0, 0, 0));
    // The old pen and brush are selected back before the new ones are deleted, leaving the DC as
    // it was found.
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    win::Polygon(dc, points.data(), static_cast<int>(points.size()));
    win::SelectObject(dc, oldPen);
    win::SelectObject(dc, oldBrush);
    win::DeleteObject(pen);
    win::DeleteObject(brush);
}

} // namespace lookandfeel
