/*
 * Draws three-dimensional edges. DrawEdge moves the caller's logical rectangle into surface
 * coordinates, then picks a colour pair for the outer ring and for the inner ring from the edge
 * bits and the style flags. Border draws each one-pixel ring and shrinks the rectangle, so the
 * inner ring lands just inside the outer one. An optional face fill then covers what remains, and
 * BF_ADJUST hands the shrunken rectangle back in logical coordinates.
 */
#include "platform/gdi/Edge.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/SysColor.h"
#include "platform/base/Kernel.h"

namespace win {

namespace {

// Colour pair for one ring. The default -1 means the ring is skipped, and Outer and Inner return
// that default when their bits are absent from edge.
struct BorderColours {
    int topLeft = -1; // system colour indexes; -1: not drawn
    int bottomRight = -1;
};

// Mono takes precedence over flat, and flat over the raised or sunken choice. When both outer bits
// are set, the raised colours win.
BorderColours Outer(UINT edge, UINT flags)
{
    if (!(edge & BDR_OUTER))
        return {};
    if (flags & BF_MONO)
        return { COLOR_WINDOWFRAME, COLOR_WINDOWFRAME };
    if (flags & BF_FLAT)
        return { COLOR_BTNSHADOW, COLOR_BTNSHADOW };
    if (edge & BDR_RAISEDOUTER)
        return { (flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW };
    return { COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT };
}

// Same precedence as Outer, but with the inner ring's colours. A sunken inner ring is dark on its
// top and left sides.
BorderColours Inner(UINT edge, UINT flags)
{
    if (!(edge & BDR_INNER))
        return {};
    if (flags & BF_MONO)
        return { COLOR_WINDOW, COLOR_WINDOW };
    if (flags & BF_FLAT)
        return { COLOR_BTNFACE, COLOR_BTNFACE };
    if (edge & BDR_RAISEDINNER)
        return { (flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW };
    return { COLOR_3DDKSHADOW, COLOR_3DLIGHT };
}

// One border on rectangle r (surface coordinates); r shrinks on the sides drawn.
void Border(gdi::DeviceContext& d, gdi::Canvas& canvas, RECT& r, UINT flags, BorderColours c)
{
    // An absent ring or an empty rectangle draws nothing and leaves r unshrunk. Example: r
    // {0,0,10,10} with BF_RECT draws the top {0,0,9,1}, the left {0,0,1,9}, the right {9,0,10,10}
    // and the bottom {0,9,10,10}, and leaves r at {1,1,9,9}.
    if (c.topLeft < 0 || r.right <= r.left || r.bottom <= r.top)
        return;
    const gdi::Ink light = gdi::SolidInk(d, gdi::SysColorRef(c.topLeft));
    const gdi::Ink dark = gdi::SolidInk(d, gdi::SysColorRef(c.bottomRight));
    // The bottom and right lines run the full length and own the corners they share with the
    // top and left lines.
    const int rightEnd = (flags & BF_RIGHT) ? r.right - 1 : r.right;
    const int bottomEnd = (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom;
    if (flags & BF_TOP)
        canvas.Rect({ r.left, r.top, rightEnd, r.top + 1 }, light);
    if (flags & BF_LEFT)
        canvas.Rect({ r.left, r.top, r.left + 1, bottomEnd }, light);
    if (flags & BF_RIGHT)
        canvas.Rect({ r.right - 1, r.top, r.right, r.bottom }, dark);
    if (flags & BF_BOTTOM)
        canvas.Rect({ r.left, r.bottom - 1, r.right, r.bottom }, dark);
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

} // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!d || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & BF_DIAGONAL) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    const int dx = d->SurfaceDx(), dy = d->SurfaceDy();
    RECT r { rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy };
    gdi::Canvas canvas(*d);
    // The outer ring goes first, so the inner ring is drawn on the rectangle the outer one already
    // shrank.
    Border(*d, canvas, r, flags, Outer(edge, flags));
    Border(*d, canvas, r, flags, Inner(edge, flags));
    if (flags & BF_MIDDLE) {
        // Mono and flat edges fill with the window colour; 3D edges fill with the button face
        // colour.
        const int face = (flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_BTNFACE;
        canvas.Rect(r, gdi::SolidInk(*d, gdi::SysColorRef(face)));
    }
    // Removes the surface offset again, so the caller gets the remaining inside in its own
    // coordinates.
    if (flags & BF_ADJUST)
        *rect = { r.left - dx, r.top - dy, r.right - dx, r.bottom - dy };
    return TRUE;
}

} // namespace win
