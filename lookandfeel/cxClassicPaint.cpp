/*
 * Implements the classic drawing shared by several painters as thin calls. The rectangle helpers
 * trim or slice bounds; footer, filter-button and tab drawing is built from the canvas's raised
 * and sunken edges and fills in system colours, while arrows are drawn back through the painter
 * passed in.
 */
#include "lookandfeel/cxClassicPaint.h"

#include "lookandfeel/cxStandardPainter.h"
#include "platform/base/Rects.h"

namespace lookandfeel::classic {

TRect Shrunk(TRect r, int by)
{
    // Negative inflation shrinks the rectangle: {0, 0, 10, 10} by 1 gives {1, 1, 9, 9}.
    win::InflateRect(&r, -by, -by);
    return r;
}

TRect BorderLine(const TRect& bounds, TcxBorder border)
{
    TRect r = bounds;
    // For bRight with bounds from left 10 to right 20, the line runs from left 19 to right 20.
    switch (border) {
    case bLeft:
        r.right = r.left + 1;
        break;
    case bTop:
        r.bottom = r.top + 1;
        break;
    case bRight:
        r.left = r.right - 1;
        break;
    case bBottom:
        r.top = r.bottom - 1;
        break;
    }
    return r;
}

void DrawSortingMark(
    const TcxCustomLookAndFeelPainter& painter, TcxCanvas* canvas, const TRect& r, bool ascendingSorting)
{
    painter.DrawSortingArrow(canvas, r, vcl::clBtnShadow, vcl::clBtnHighlight, ascendingSorting);
}

void DrawFooterBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->DrawEdge(r, false, false);
}

void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->DrawEdge(r, true, true);
}

void DrawFilterDropDownButton(const TcxCustomLookAndFeelPainter& painter, TcxCanvas* canvas, const TRect& r,
    TcxButtonState state, bool isFilterActive)
{
    // The pressed state gets the sunken edge and every other state the raised one, with the face
    // filled inside it.
    if (state == cxbsPressed)
        canvas->DrawEdge(r, true, true);
    else
        canvas->DrawEdge(r, false, false);
    const TRect inner = Shrunk(r);
    canvas->FillRect(inner, vcl::clBtnFace);
    painter.DrawButtonArrow(canvas, inner, isFilterActive ? vcl::clBlue : vcl::clBtnText);
}

void DrawTabBorder(TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical)
{
    const TRect line = cxClassicTabBorderRect(canvas, r, border, borders, vertical);
    // Horizontal tabs darken the right edge and vertical tabs the bottom edge; the other edges get
    // the highlight colour.
    const bool dark = vertical ? border == bBottom : border == bRight;
    canvas->FillRect(line, dark ? vcl::clBtnShadow : vcl::clBtnHighlight);
}

void DrawTabsRoot(TcxCanvas* canvas, const TRect& r, TcxBorders borders)
{
    canvas->DrawEdge(r, false, false, borders);
}

} // namespace lookandfeel::classic
