/*
 * Paints what lies behind a control onto the control's own canvas, so a transparent control can
 * draw over it. The themed entry point uses the visual-styles call when its conditions hold and
 * otherwise falls back to the manual path, without siblings. The manual path shifts the DC so
 * parent coordinates land on the control and marks the control as painting a copy. It then lets
 * the parent, and optionally the earlier siblings, paint before restoring the DC and the control
 * state. The TcxCanvas overloads unwrap the canvas and do nothing when it is null.
 */
#include "lookandfeel/cxParentBackground.h"

#include "lookandfeel/dxUxTheme.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Edge.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Messages.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace lookandfeel {

namespace {

// The control's parent paints its edge, background and client area into the DC, whose window
// origin is at the parent's client origin.
void PaintParent(vcl::TWinControl* parent, vcl::TCanvas* canvas, win::HDC dc)
{
    auto* parentControl = dynamic_cast<vcl::TCustomControl*>(parent);
    // When the parent is a custom control drawing on this very canvas, its border is neither drawn
    // nor clipped here, and only the erase and paint messages are sent.
    const bool ownCanvas = parentControl && parentControl->Canvas() == canvas;
    if (!ownCanvas && parent->HandleAllocated()) {
        const auto exStyle = static_cast<win::DWORD>(win::GetWindowLong(parent->Handle(), win::GWL_EXSTYLE));
        const auto style = static_cast<win::DWORD>(win::GetWindowLong(parent->Handle(), win::GWL_STYLE));
        win::RECT edge = parent->ClientRect();
        bool drawn = false;
        if (exStyle & win::WS_EX_CLIENTEDGE) {
            // BF_ADJUST shrinks edge to the area inside the frame, and the clip below keeps the
            // erase and paint that follow from painting over that frame.
            win::DrawEdge(dc, &edge, win::EDGE_SUNKEN, win::BF_RECT | win::BF_ADJUST);
            drawn = true;
        } else if (style & win::WS_BORDER) {
            win::DrawEdge(dc, &edge, win::BDR_RAISEDOUTER | win::BDR_SUNKENOUTER,
                win::BF_RECT | win::BF_ADJUST | win::BF_MONO);
            drawn = true;
        }
        if (drawn)
            win::IntersectClipRect(dc, edge.left, edge.top, edge.right, edge.bottom);
    }
    // Both messages carry the DC in wParam, so the parent paints into this canvas instead of its
    // own window.
    const auto dcParam = static_cast<win::WPARAM>(dc.raw());
    parent->Perform(win::WM_ERASEBKGND, dcParam, 0);
    parent->Perform(win::WM_PAINT, dcParam, 0);
}

} // namespace

void cxDrawThemeParentBackground(vcl::TControl* control, vcl::TCanvas* canvas, const win::RECT& rect)
{
    vcl::TWinControl* parent = control ? control->Parent() : nullptr;
    auto* windowed = dynamic_cast<vcl::TWinControl*>(control);
    // The visual-styles call needs a windowed control with a handle, a loaded theme library and a
    // parent that is not double-buffered; in every other case the manual path is taken.
    if (parent && !parent->DoubleBuffered() && IsThemeLibraryLoaded() && windowed
        && windowed->HandleAllocated()) {
        lookandfeel::DrawThemeParentBackground(windowed->Handle(), canvas->Handle(), &rect);
        return;
    }
    // The fallback passes false, so only the parent is painted and siblings are not.
    cxDrawTransparentControlBackground(control, canvas, rect, false);
}

void cxDrawTransparentControlBackground(
    vcl::TControl* control, vcl::TCanvas* canvas, const win::RECT& rect, bool paintParentWithChildren)
{
    vcl::TWinControl* parent = control ? control->Parent() : nullptr;
    if (!parent)
        return;
    const win::HDC dc = canvas->Handle();
    win::RECT r = rect;
    // Moves the rectangle into parent coordinates; a control at (10,20) with rect (0,0,50,30)
    // gives (10,20,60,50), and the origin shift below makes that parent point (10,20) draw at
    // canvas (0,0).
    win::OffsetRect(&r, control->Left(), control->Top());
    const int saved = win::SaveDC(dc);
    win::OffsetWindowOrgEx(dc, control->Left(), control->Top(), nullptr);
    // Nothing is painted when no part of the rectangle is inside the DC's clip region.
    if (win::RectVisible(dc, &r)) {
        const vcl::TControlState state = control->ControlState();
        // csPaintCopy stays set only while the parent and siblings paint, and the saved state is
        // put back right after.
        control->SetControlState(state + vcl::TControlState { vcl::csPaintCopy });
        PaintParent(parent, canvas, dc);
        if (paintParentWithChildren) {
            // The siblings beneath the control, in z-order, that show in the rectangle.
            for (int i = 0; i < parent->ControlCount(); ++i) {
                vcl::TControl* sibling = parent->Controls(i);
                // Controls listed after this one are not painted, so the walk ends at the control
                // itself.
                if (sibling == control)
                    break;
                if (!sibling->Visible())
                    continue;
                win::RECT overlap;
                const win::RECT bounds = sibling->BoundsRect();
                if (!win::IntersectRect(&overlap, &bounds, &r))
                    continue;
                const int siblingSaved = win::SaveDC(dc);
                // Shifting the origin by the sibling's negative position lets the sibling paint in
                // its own coordinates at its place relative to the control, clipped to its own
                // size.
                win::OffsetWindowOrgEx(dc, -sibling->Left(), -sibling->Top(), nullptr);
                win::IntersectClipRect(dc, 0, 0, sibling->Width(), sibling->Height());
                sibling->Perform(win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc.raw()), 0);
                sibling->Perform(win::WM_PAINT, static_cast<win::WPARAM>(dc.raw()), 0);
                win::RestoreDC(dc, siblingSaved);
            }
        }
        control->SetControlState(state);
    }
    // Restores the origin and clip even when nothing was visible, so the canvas leaves exactly as
    // it came in.
    win::RestoreDC(dc, saved);
}

void cxDrawThemeParentBackground(vcl::TControl* control, TcxCanvas* canvas, const win::RECT& rect)
{
    if (canvas)
        cxDrawThemeParentBackground(control, canvas->Canvas(), rect);
}

void cxDrawTransparentControlBackground(
    vcl::TControl* control, TcxCanvas* canvas, const win::RECT& rect, bool paintParentWithChildren)
{
    if (canvas)
        cxDrawTransparentControlBackground(control, canvas->Canvas(), rect, paintParentWithChildren);
}

} // namespace lookandfeel
