/*
 * Walks the window hierarchy for the bar windows. Parent walks find a framework control or an
 * ancestor, child walks find the deepest visible window under a point, and the layered style is
 * switched on or off to set a window's alpha. The routines keep no state of their own and work
 * only on the handles they are given.
 */
#include "bars/BarWindowServices.h"

#include "bars/BarGlobals.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace bars {

vcl::TWinControl* FindControlOfWindow(win::HWND wnd)
{
    // The loop starts at wnd itself, so a window with its own control returns that control before
    // any parent is tried.
    for (; wnd; wnd = win::GetParent(wnd))
        if (vcl::TWinControl* control = vcl::TWinControl::FindControl(wnd))
            return control;
    return nullptr;
}

bool IsChildWindowOf(win::HWND wnd, win::HWND ancestor)
{
    if (!wnd)
        return false;
    // Starting from the parent keeps wnd from matching itself, and a null ancestor never matches
    // because the loop ends at the first null parent.
    for (win::HWND p = win::GetParent(wnd); p; p = win::GetParent(p))
        if (p == ancestor)
            return true;
    return false;
}

win::HWND ChildWindowAtPoint(win::HWND parent, win::POINT p)
{
    for (;;) {
        // CWP_SKIPINVISIBLE passes over hidden children. The call returns parent itself when the
        // point lies on it but on no child, which ends the descent.
        win::HWND child = win::ChildWindowFromPointEx(parent, p, win::CWP_SKIPINVISIBLE);
        if (!child || child == parent)
            return parent;
        // The point is carried into the child's client coordinates, so each level tests it in its
        // own space.
        win::MapWindowPoints(parent, child, &p, 1);
        parent = child;
    }
}

win::HWND GetWindowAtPos(win::POINT p)
{
    win::HWND wnd = win::WindowFromPoint(p);
    if (!wnd)
        return nullptr;
    // WindowFromPoint works in screen coordinates, while ChildWindowAtPoint works in client
    // coordinates.
    win::ScreenToClient(wnd, &p);
    return ChildWindowAtPoint(wnd, p);
}

void SetLayeredWindowAlpha(win::HWND wnd, int alpha)
{
    // The routine is looked up at run time and is null where the system lacks it; in that case the
    // window's style is left as it is.
    TSetLayeredWindowAttributesProc setAttributes = SetLayeredWindowAttributesProc();
    if (!setAttributes)
        return;
    const win::LONG exStyle = win::GetWindowLong(wnd, win::GWL_EXSTYLE);
    if (alpha < 255) {
        if (!(exStyle & win::WS_EX_LAYERED))
            win::SetWindowLong(wnd, win::GWL_EXSTYLE, exStyle | static_cast<win::LONG>(win::WS_EX_LAYERED));
        // A negative alpha is clamped to 0, and values from 0 to 254 pass through unchanged.
        setAttributes(wnd, 0, static_cast<win::BYTE>(alpha < 0 ? 0 : alpha), win::LWA_ALPHA);
    } else if (exStyle & win::WS_EX_LAYERED) {
        win::SetWindowLong(wnd, win::GWL_EXSTYLE, exStyle & ~static_cast<win::LONG>(win::WS_EX_LAYERED));
        // Once the layer is gone, the window, its frame and all its children are repainted.
        win::RedrawWindow(wnd, nullptr, nullptr,
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN);
    }
}

} // namespace bars
