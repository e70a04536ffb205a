/*
 * Draws the small GDI shapes of the bar painters: filled triangles, thin polylines and, built from
 * them, the customize triangle and the chevrons of the Enhanced look's mark. Each drawing routine
 * creates its own pen (and brush) and selects it into the DC. It then draws and puts back the
 * objects the DC held before deleting its own, so the DC's selection is unchanged after the call.
 * The mark routines learn the orientation and any hidden items through ToolbarSiteOf, and take the
 * colour and the small-bar test from the base painter.
 */
#include "bars/BarPainterShapes.h"

#include "bars/BarPainterAccess.h"
#include "bars/dxBarControl.h"
#include "platform/base/SysColors.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"

namespace bars {

void FillTriangle(win::HDC dc, const win::POINT (&points)[3], win::COLORREF color)
{
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    const win::HBRUSH brush = win::CreateSolidBrush(color);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
    win::Polygon(dc, points, 3);
    // The old objects go back in before the deletes, because a GDI object still selected into a DC
    // cannot be deleted.
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(brush);
    win::DeleteObject(pen);
}

void DrawPolyline(win::HDC dc, win::COLORREF color, std::initializer_list<win::POINT> points)
{
    // Fewer than two points make no segment, so no pen is created at all.
    if (points.size() < 2)
        return;
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    auto p = points.begin();
    // MoveToEx sets the start without drawing. Each LineTo then draws up to its point and makes
    // that point the new current position.
    win::MoveToEx(dc, p->x, p->y, nullptr);
    for (++p; p != points.end(); ++p)
        win::LineTo(dc, p->x, p->y);
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

void DrawEnhancedMarkElements(TCustomdxBarControl* bar, win::HDC dc, const win::RECT& r)
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const TdxBarItemControlPainter* base = TdxBarItemControlPainter::Painter();
    // The base painter gives a system colour index for the mark, which GetSysColor turns into a
    // colour.
    const win::COLORREF color = win::GetSysColor(base->GetDrawMarkElementColor(bar));
    const bool vertical = site.IsVertical();
    if (!vertical) {
        // On a horizontal bar the triangle points down near the bottom. For example, r = (10, 0,
        // 21, 22) gives x = 13 and y = 15 (16 on a small bar), so the points are (13,15), (17,15)
        // and (15,17).
        const int x = r.left + 3, y = r.bottom - 7 + (base->BarIsBarSmall(bar, r) ? 1 : 0);
        const win::POINT points[3] = { { x, y }, { x + 4, y }, { x + 2, y + 2 } };
        FillTriangle(dc, points, color);
    } else {
        // The popup opens beside an upright bar: the triangle points right, across the bar.
        const int x = r.left + 3, y = r.top + 3;
        const win::POINT points[3] = { { x, y }, { x, y + 4 }, { x + 2, y + 2 } };
        FillTriangle(dc, points, color);
    }
    if (!site.HasHiddenItems())
        return;
    // Two chevrons, each two pixels thick.
    const win::COLORREF text = win::GetSysColor(win::COLOR_BTNTEXT);
    // The chevrons sit four pixels apart along the bar: at x = left+2 and left+6 on a horizontal
    // bar, and at y = bottom-9 and bottom-5 on a vertical one.
    const int positions[2] = { vertical ? r.bottom - 9 : r.left + 2, vertical ? r.bottom - 5 : r.left + 6 };
    for (const int p : positions) {
        if (!vertical) {
            // Each chevron is two polylines one pixel apart, which gives it its two-pixel
            // thickness. On a small bar they are raised by one pixel.
            const int y = 4 - (base->BarIsBarSmall(bar, r) ? 1 : 0);
            DrawPolyline(dc, text, { { p, y }, { p + 2, y + 2 }, { p - 1, y + 5 } });
            DrawPolyline(dc, text, { { p + 1, y }, { p + 3, y + 2 }, { p, y + 5 } });
        } else {
            // Vertical chevrons sit 8 pixels in from the bar's client width; without a bar that
            // width counts as zero.
            const int x = (bar ? bar->ClientWidth() : 0) - 8;
            DrawPolyline(dc, text, { { x, p }, { x + 2, p + 2 }, { x + 5, p - 1 } });
            DrawPolyline(dc, text, { { x, p + 1 }, { x + 2, p + 3 }, { x + 5, p } });
        }
    }
}

void DrawEnhancedChevron(TCustomdxBarControl* bar, win::HDC dc, int p, bool small)
{
    const win::COLORREF text = win::GetSysColor(win::COLOR_BTNTEXT);
    // Uses the same geometry as the chevron loop of DrawEnhancedMarkElements, but here the caller
    // supplies the position and the small flag.
    if (!ToolbarSiteOf(bar).IsVertical()) {
        const int y = 4 - (small ? 1 : 0);
        DrawPolyline(dc, text, { { p, y }, { p + 2, y + 2 }, { p - 1, y + 5 } });
        DrawPolyline(dc, text, { { p + 1, y }, { p + 3, y + 2 }, { p, y + 5 } });
    } else {
        const int x = (bar ? bar->ClientWidth() : 0) - 8;
        DrawPolyline(dc, text, { { x, p }, { x + 2, p + 2 }, { x + 5, p - 1 } });
        DrawPolyline(dc, text, { { x, p + 1 }, { x + 2, p + 3 }, { x + 5, p } });
    }
}

} // namespace bars
