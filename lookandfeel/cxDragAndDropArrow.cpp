/*
 * The drag-and-drop arrow is a drag-image window. The constructor turns off alpha blending and,
 * when the background can be keyed out, makes the image's background colour the window's
 * transparent colour. Init works out the arrow's screen bounds and paints the background and the
 * arrow into the image. Without keying, it also cuts the window down to the arrow's polygon, so
 * the background never shows.
 */
#include "lookandfeel/cxDragAndDropArrow.h"

#include "lookandfeel/cxControlsInit.h"
#include "platform/gdi/Regions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Window.h"

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxDragAndDropArrow)

TcxDragAndDropArrow::TcxDragAndDropArrow(bool transparent)
    : transparent_(transparent)
{
    SetAlphaBlend(false);
    if (GetTransparent()) {
        SetTransparentColorValue(GetImageBackColor());
        SetTransparentColor(true);
    }
}

bool TcxDragAndDropArrow::GetTransparent() const
{
    // Keying needs both the caller's request and the window system's SetLayeredWindowAttributes.
    return transparent_ && cxSetLayeredWindowAttributes() != nullptr;
}

void TcxDragAndDropArrow::Init(
    vcl::TControl* owner, const win::RECT& areaBounds, const win::RECT& clientRect, TcxArrowPlace place)
{
    win::RECT r = GetDragAndDropArrowBounds(areaBounds, clientRect, place);
    if (owner) {
        // Both corners are converted, so the rectangle keeps its size and only moves to screen
        // coordinates.
        const win::POINT tl = owner->ClientToScreen(win::POINT { r.left, r.top });
        const win::POINT br = owner->ClientToScreen(win::POINT { r.right, r.bottom });
        r = { tl.x, tl.y, br.x, br.y };
    }
    // The window handle must exist before the window region is set below.
    HandleNeeded();
    SetBoundsRect(r);
    const win::RECT client = ClientRect();
    ImageCanvas()->SetBrushColor(GetImageBackColor());
    ImageCanvas()->Canvas()->FillRect(client);
    DrawDragAndDropArrow(ImageCanvas()->Handle(), client, place);
    if (!GetTransparent()) {
        // Region points reach one pixel further, because a region leaves out its right and bottom
        // edges. The window takes the region created here.
        const auto points = GetDragAndDropArrowPoints(client, place, true);
        win::SetWindowRgn(
            Handle(), win::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), win::WINDING), win::TRUE);
    }
    Invalidate();
}

} // namespace lookandfeel
