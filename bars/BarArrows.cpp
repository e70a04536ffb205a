/*
 * Draws the triangular arrows of bar item controls in system colours. ItemArrowSize derives a row
 * count from the rectangle, and DrawItemArrow passes it on. DrawLargeItemArrow fills the triangle
 * and, for a disabled arrow outside the flat look, adds a highlight edge that makes it look
 * engraved.
 */
#include "bars/BarArrows.h"

#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/base/SysColors.h"

#include <algorithm>

namespace bars {

namespace {

void Line(win::HDC dc, int x1, int y1, int x2, int y2)
{
    win::MoveToEx(dc, x1, y1, nullptr);
    win::LineTo(dc, x2, y2);
}

} // namespace

void DrawLargeItemArrow(
    win::HDC dc, const win::RECT& r, TdxArrowType arrowType, int size, bool selected, bool enabled, bool flat)
{
    // Disabled wins over selected; a selected arrow in the high-contrast white scheme uses the
    // button face colour instead of the highlight text colour.
    int colour;
    if (!enabled)
        colour = win::COLOR_BTNSHADOW;
    else if (selected)
        colour = lookandfeel::IsHighContrastWhite() ? win::COLOR_BTNFACE : win::COLOR_HIGHLIGHTTEXT;
    else
        colour = win::COLOR_BTNTEXT;

    int x0, y0;
    win::POINT p[3];
    if (arrowType == atDown) {
        // A down arrow is 2*size-1 pixels wide and size rows tall; with r from 0 to 20 and size 5,
        // x0 is (20-9)/2 = 5 and the apex lands at x = 9, row y0+4.
        x0 = (r.left + r.right - (2 * size - 1)) / 2;
        y0 = (r.top + r.bottom - size) / 2;
        p[0] = { x0, y0 };
        p[1] = { x0 + 2 * size - 2, y0 };
        p[2] = { x0 + size - 1, y0 + size - 1 };
    } else {
        x0 = (r.left + r.right - size) / 2;
        y0 = (r.top + r.bottom - (2 * size - 1)) / 2;
        p[0] = { x0, y0 };
        p[1] = { x0, y0 + 2 * size - 2 };
        p[2] = { x0 + size - 1, y0 + size - 1 };
    }
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(colour));
    win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    win::HGDIOBJ oldBrush = win::SelectObject(dc, win::GetSysColorBrush(colour));
    win::Polygon(dc, p, 3);
    // The pen and brush are deselected before the pen is deleted, so the DC never holds a deleted
    // object.
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(pen);

    if (enabled || flat)
        return;
    win::HPEN highlight = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    oldPen = win::SelectObject(dc, highlight);
    if (arrowType == atDown) {
        // Two highlight lines run along the triangle's lower-right sloped edge, offset by one
        // pixel, which gives the engraved look.
        Line(dc, x0 + size, y0 + size - 1, x0 + 2 * size - 1, y0);
        Line(dc, x0 + size, y0 + size, x0 + 2 * size, y0);
    } else {
        Line(dc, x0 + size - 1, y0 + size, x0, y0 + 2 * size - 1);
        Line(dc, x0 + size, y0 + size, x0, y0 + 2 * size);
    }
    win::SelectObject(dc, oldPen);
    win::DeleteObject(highlight);
}

int ItemArrowSize(const win::RECT& r, TdxArrowType arrowType)
{
    const int e = arrowType == atDown ? r.right - r.left - 8 : r.bottom - r.top - 6;
    // A 20-wide down rectangle gives e = 12 and 5 rows; 21 wide gives e = 13, then 6, then 7 for
    // the odd remainder; tiny rectangles still get 3.
    int size = (e - 1) / 2;
    if (e % 2 != 0)
        ++size;
    return std::max(size, 3);
}

void DrawItemArrow(
    win::HDC dc, const win::RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat)
{
    DrawLargeItemArrow(dc, r, arrowType, ItemArrowSize(r, arrowType), selected, enabled, flat);
}

} // namespace bars
