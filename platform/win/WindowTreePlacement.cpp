/*
 * Places, sizes, shows and hides windows of the window tree, and answers geometry queries about
 * them. SetWindowPos does the core work in phases. It takes the window system's lock only while it
 * reads or writes the window record, and holds no lock while it sends WM_WINDOWPOSCHANGING,
 * WM_NCCALCSIZE and WM_WINDOWPOSCHANGED, checking after each that the window still exists.
 * MoveWindow, BringWindowToTop and ShowWindow each end in one SetWindowPos call; ShowWindow also
 * computes minimized, maximized and restored rects and keeps normalRect. The query functions read
 * rects and client origins under the lock, with the desktop handle standing for the primary
 * monitor.
 */
#include "platform/win/Window.h"

#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/win/RectExtent.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/WindowTreeOrder.h"

#include <algorithm>

namespace win {

// The steps run in this order: normalize the flags, let the window edit the WINDOWPOS, ask
// WM_NCCALCSIZE for a new client area when the size or frame changes, then commit rect, z-order
// and visibility under the lock. After that it syncs the display for top-level windows,
// invalidates, activates, and sends WM_WINDOWPOSCHANGED last. It returns TRUE once the first
// handle check passes, unless the window dies during one of the first two messages.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    // A call from another thread runs on the window's thread and passes its result back; if that
    // thread cannot be reached, the call fails as an invalid handle.
    case detail::Access::OtherThread: {
        BOOL r = FALSE;
        if (!RunOnWindowThread(hwnd, [&] { r = SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags); }))
            return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        return r;
    }
    case detail::Access::Ok:
        break;
    }
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    bool wasVisible;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        // An insert-after handle that is not null and not HWND_TOPMOST, HWND_NOTOPMOST or
        // HWND_BOTTOM must name another live window; if it does not, only the z-order part is
        // dropped and the call goes on.
        if (insertAfter && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST
            && insertAfter != HWND_BOTTOM && (insertAfter == hwnd || !detail::Find(insertAfter)))
            flags |= SWP_NOZORDER;
        // Coordinates the caller did not ask to change come from the current rect, so the
        // WINDOWPOS always holds a full placement; a negative requested width or height becomes 0.
        wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
        wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
        wp.cx = (flags & SWP_NOSIZE) ? RectWidth(w->rect) : std::max(cx, 0);
        wp.cy = (flags & SWP_NOSIZE) ? RectHeight(w->rect) : std::max(cy, 0);
        wasVisible = w->style & WS_VISIBLE;
        // Show and hide flags that would not change visibility are cleared, so from here on
        // SWP_SHOWWINDOW and SWP_HIDEWINDOW mean real transitions.
        if ((flags & SWP_SHOWWINDOW) && wasVisible)
            flags &= ~SWP_SHOWWINDOW;
        if ((flags & SWP_HIDEWINDOW) && !wasVisible)
            flags &= ~SWP_HIDEWINDOW;
        // A move or size to the current values is recorded as none, e.g. x,y equal to
        // rect.left,top sets SWP_NOMOVE; this spares the later client recomputation and repaint.
        if (wp.x == w->rect.left && wp.y == w->rect.top)
            flags |= SWP_NOMOVE;
        if (wp.cx == RectWidth(w->rect) && wp.cy == RectHeight(w->rect))
            flags |= SWP_NOSIZE;
        wp.flags = flags;
    }
    // The handler may rewrite wp, flags included, so the flags are reloaded afterwards; it may
    // also destroy the window, so existence is checked before the record is touched again.
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!IsWindow(hwnd))
            return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        flags = wp.flags;
    }
    RECT oldRect, oldClient, newRect;
    bool top;
    {
        // The rect is read again under a new lock because the handler ran without it.
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        oldRect = w->rect;
        oldClient = w->client;
        top = IsTopLevel(*w);
        newRect = { wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0) };
        // Example: old rect {10,10,110,60} and wp {50,50,200,100}; with SWP_NOMOVE newRect is
        // {10,10,210,110}, and adding SWP_NOSIZE gives {10,10,110,60}.
        if (flags & SWP_NOMOVE)
            newRect = { oldRect.left, oldRect.top, oldRect.left + RectWidth(newRect),
                oldRect.top + RectHeight(newRect) };
        if (flags & SWP_NOSIZE) {
            newRect.right = newRect.left + RectWidth(oldRect);
            newRect.bottom = newRect.top + RectHeight(oldRect);
        }
    }
    const bool sized = RectWidth(newRect) != RectWidth(oldRect) || RectHeight(newRect) != RectHeight(oldRect);
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    // By default the client keeps its size and moves with the frame; only a size or frame change
    // asks WM_NCCALCSIZE for a different one.
    RECT newClient
        = { oldClient.left + newRect.left - oldRect.left, oldClient.top + newRect.top - oldRect.top,
              oldClient.right + newRect.left - oldRect.left, oldClient.bottom + newRect.top - oldRect.top };
    if (sized || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p;
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        // rgrc holds the new window rect, the old window rect and the old client rect; the handler
        // answers with the new client rect in rgrc[0].
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        if (!IsWindow(hwnd))
            return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        newClient = p.rgrc[0];
        // The answer is clamped inside newRect with right >= left and bottom >= top. Example:
        // newRect {0,0,100,50} and answer {-5,10,120,5} give {0,10,100,10}, so the client size can
        // never be negative.
        newClient.left = std::clamp(newClient.left, newRect.left, newRect.right);
        newClient.top = std::clamp(newClient.top, newRect.top, newRect.bottom);
        newClient.right = std::clamp(newClient.right, newClient.left, newRect.right);
        newClient.bottom = std::clamp(newClient.bottom, newClient.top, newRect.bottom);
    }
    bool nowVisible;
    HWND parent;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        w->rect = newRect;
        w->client = newClient;
        // Owned windows follow the window in the z-order unless SWP_NOOWNERZORDER is set.
        if (!(flags & SWP_NOZORDER))
            detail::Restack(*w, wp.hwndInsertAfter, !(flags & SWP_NOOWNERZORDER));
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        nowVisible = w->style & WS_VISIBLE;
        parent = w->parent;
        // Only a top-level window whose outer size changed gets PaintResize.
        if (sized && top)
            PaintResize(*w);
        // The flags reported in WM_WINDOWPOSCHANGED gain SWP_NOCLIENTSIZE when the client kept its
        // size, and SWP_NOCLIENTMOVE when its offset in the frame and the frame's position both
        // stayed the same.
        if (RectWidth(newClient) == RectWidth(oldClient) && RectHeight(newClient) == RectHeight(oldClient))
            wp.flags |= SWP_NOCLIENTSIZE;
        if (newClient.left - newRect.left == oldClient.left - oldRect.left
            && newClient.top - newRect.top == oldClient.top - oldRect.top && !moved)
            wp.flags |= SWP_NOCLIENTMOVE;
        // wp now holds the committed geometry, so WM_WINDOWPOSCHANGED reports what was applied
        // rather than what was asked.
        wp.x = newRect.left;
        wp.y = newRect.top;
        wp.cx = RectWidth(newRect);
        wp.cy = RectHeight(newRect);
    }
    // Only top-level windows are synced to the display, and they are restacked there only when the
    // z-order was touched.
    if (top) {
        detail::DisplaySync(hwnd);
        if (!(flags & SWP_NOZORDER))
            detail::DisplayRestack();
    }
    if (!(flags & SWP_NOREDRAW)) {
        const bool shown = nowVisible && !wasVisible;
        const bool hidden = wasVisible && !nowVisible;
        // For a top-level window a pure move counts as no geometry change here; moves of child
        // windows do count.
        const bool geometry = sized || (moved && !top) || (flags & SWP_FRAMECHANGED);
        // The window repaints itself when newly shown, when its geometry changed, or, for a child,
        // when its z-order changed.
        if (nowVisible && (shown || geometry || (!(flags & SWP_NOZORDER) && !top)))
            detail::PaintInvalidate(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        // Child rects are in the parent's client coordinates, the same ones ChildWindowFromPointEx
        // tests points against, so oldRect serves directly as the area of the parent to repaint.
        if (!top && (hidden || (wasVisible && (sized || moved)))) {
            // Uncover what the window hid in its parent.
            detail::PaintInvalidate(parent, &oldRect, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    // Showing or placing a visible top-level window activates it unless SWP_NOACTIVATE is set;
    // hiding the active top-level window passes activation to another window.
    if (top && nowVisible && !(flags & SWP_NOACTIVATE))
        SetActiveWindow(hwnd);
    if (top && (flags & SWP_HIDEWINDOW) && GetActiveWindow() == hwnd) {
        detail::ActivateOtherWindow(hwnd);
    }
    // Activation runs other windows' code, so existence is checked again before each final
    // message.
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // A child window placed without SWP_NOACTIVATE hears of it (MDI children rely on it).
    if (!top && !(flags & SWP_NOACTIVATE) && IsWindow(hwnd))
        SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
    // The result is TRUE even when the window was destroyed during activation.
    return TRUE;
}

// Moving never touches the z-order or activation; repaint FALSE becomes SWP_NOREDRAW.
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    return SetWindowPos(hwnd, HWND(), x, y, cx, cy,
        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// No SWP_NOACTIVATE is passed, so a visible top-level window is also activated.
BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns the visibility before the call. It reads the state under the lock, picks flags for the
// command, computes a target rect when the minimized or maximized state changes, and ends in a
// single SetWindowPos.
BOOL ShowWindow(HWND hwnd, int command)
{
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case detail::Access::OtherThread: {
        BOOL r = FALSE;
        RunOnWindowThread(hwnd, [&] { r = ShowWindow(hwnd, command); });
        return r;
    }
    case detail::Access::Ok:
        break;
    }
    bool wasVisible, child, minimized, maximized;
    RECT rect, normal;
    HWND parent;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        wasVisible = w->style & WS_VISIBLE;
        child = w->style & WS_CHILD;
        minimized = w->style & WS_MINIMIZE;
        maximized = w->style & WS_MAXIMIZE;
        rect = w->rect;
        normal = w->normalRect;
        parent = w->parent;
    }
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    RECT target = rect;
    enum { Keep, Minimize, Maximize, Restore } state = Keep;
    switch (command) {
    case SW_HIDE:
        // Hiding an already hidden window returns FALSE without sending any message; an unknown
        // command fails before anything changes.
        if (!wasVisible)
            return FALSE;
        show = false;
        flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        state = Minimize;
        flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        // Of the three minimize commands, only SW_SHOWMINIMIZED activates.
        if (command != SW_SHOWMINIMIZED)
            flags |= SWP_NOACTIVATE;
        break;
    case SW_SHOWMAXIMIZED:
        state = Maximize;
        flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
        // On a window that is neither minimized nor maximized, the restore commands only show it.
        if (minimized || maximized)
            state = Restore;
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (command == SW_SHOWNOACTIVATE)
            flags |= SWP_NOACTIVATE;
        break;
    case SW_SHOW:
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        break;
    case SW_SHOWNA:
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    default:
        return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    if (state != Keep) {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        // normalRect is saved only when the window leaves the normal state, so going from
        // minimized to maximized keeps the rect from before the minimize.
        if (!minimized && !maximized)
            w->normalRect = w->rect;
        normal = w->normalRect;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (state == Minimize) {
            w->style |= WS_MINIMIZE;
            // Example: with SM_CYCAPTION 23 and SM_CYFRAME 4, mh is 31; a child in a parent whose
            // client is 300 high goes to {0,269,160,300}.
            const int mw = 160, mh = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
            if (child) {
                detail::Window* p = detail::Find(parent);
                const LONG ph = p ? RectHeight(p->client) : 0;
                target = { 0, ph - mh, mw, ph };
            } else {
                // A top-level window is placed at (-32000,-32000) with the minimized size.
                target = { -32000, -32000, -32000 + mw, -32000 + mh };
            }
        } else if (state == Maximize) {
            w->style |= WS_MAXIMIZE;
            if (child) {
                detail::Window* p = detail::Find(parent);
                // A maximized child fills its parent's client area; without a parent record it
                // keeps its rect.
                target = p ? RECT { 0, 0, RectWidth(p->client), RectHeight(p->client) } : rect;
                // A maximised MDI child shows its client alone: frame and caption lie outside
                // its parent (the frame's menu bar stands in for them).
                if (p && (w->exStyle & WS_EX_MDICHILD)) {
                    const RECT in = detail::NonClientInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL),
                        w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
                    // Example: insets {4,27,4,4} on a 600x400 parent client give {-4,-27,604,404}.
                    target = { target.left - in.left, target.top - in.top, target.right + in.right,
                        target.bottom + in.bottom };
                }
            } else {
                const RECT work = PrimaryWorkArea();
                const int fx = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 0;
                const int fy = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CYFRAME) : 0;
                // Example: with a thick frame of 4 and a work area of {0,0,1920,1040}, the target
                // is {-4,-4,1924,1044}, which puts the frame outside the work area.
                target = { work.left - fx, work.top - fy, work.right + fx, work.bottom + fy };
            }
        } else {
            target = normal;
        }
        // Any state change lets the target apply in full, and SWP_FRAMECHANGED makes SetWindowPos
        // ask for the client area again.
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        flags |= SWP_FRAMECHANGED;
    }
    if (state == Maximize) {
        // The window may place and size itself otherwise, as it may in the sizing loop.
        MINMAXINFO mmi {};
        // The structure starts out with the computed target and the system tracking limits; only
        // the handler's ptMaxPosition and ptMaxSize are used afterwards.
        mmi.ptMaxSize = { RectWidth(target), RectHeight(target) };
        mmi.ptMaxPosition = { target.left, target.top };
        mmi.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        mmi.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // If the window is destroyed by the message, the call ends and returns the earlier
        // visibility.
        if (!IsWindow(hwnd))
            return wasVisible;
        target = { mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
            mmi.ptMaxPosition.y + mmi.ptMaxSize.y };
    }
    // ShowWindow never activates or restacks a child window.
    if (child)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    // WM_SHOWWINDOW goes out only on a real change of visibility, before the placement.
    if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(hwnd))
            return wasVisible;
    }
    // The result of SetWindowPos is not used; the caller gets the earlier visibility.
    SetWindowPos(hwnd, HWND_TOP, target.left, target.top, RectWidth(target), RectHeight(target), flags);
    if (!show && child) {
        HWND focus = GetFocus();
        // Hiding a child that holds the focus, itself or through a descendant, clears the focus.
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(HWND());
    }
    return wasVisible;
}

// Gives the window rect in screen coordinates (through ScreenRect); the desktop handle gives the
// primary monitor's rect.
BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
    detail::Lock lock;
    if (detail::IsDesktop(hwnd)) {
        *rect = PrimaryMonitorRect();
        return TRUE;
    }
    if (!detail::Find(hwnd))
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    *rect = detail::ScreenRect(hwnd);
    return TRUE;
}

// The client rect always starts at 0,0 and has the stored client size.
BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
    detail::Lock lock;
    if (detail::IsDesktop(hwnd)) {
        const RECT s = PrimaryMonitorRect();
        *rect = { 0, 0, RectWidth(s), RectHeight(s) };
        return TRUE;
    }
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    *rect = { 0, 0, RectWidth(w->client), RectHeight(w->client) };
    return TRUE;
}

// Adds the client origin from ClientOrigin; ScreenToClient below subtracts it.
BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    detail::Lock lock;
    if (!point || !detail::Find(hwnd))
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const POINT o = detail::ClientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    detail::Lock lock;
    if (!point || !detail::Find(hwnd))
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const POINT o = detail::ClientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// A null handle stands for the screen, with origin 0,0. Example: from origin (100,50) to origin
// (30,20) gives dx 70 and dy 30, which are added to each point and returned packed as
// MAKELONG(70,30). Each delta is cut to 16 bits, so negative deltas come back as their low words.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    detail::Lock lock;
    if ((from && !detail::Find(from)) || (to && !detail::Find(to)))
        return detail::Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    const POINT a = from ? detail::ClientOrigin(from) : POINT {};
    const POINT b = to ? detail::ClientOrigin(to) : POINT {};
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The last error is cleared, so a zero result can be told apart from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// Grows the client rect by the non-client insets of the style; the menu argument is not used.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
    const RECT in = detail::NonClientInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r;
    // No window lies on no monitor: only a default gives one, the primary.
    if (!GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? HMONITOR()
                                              : MonitorFromPoint({ 0, 0 }, MONITOR_DEFAULTTOPRIMARY);
    return MonitorFromRect(r, flags);
}

// pt is in the parent's client coordinates (the monitor rect for the desktop). A point outside
// gives null. Only direct children are tested, in the order of the children list, and the first
// match wins; if no child matches, the parent is returned.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags)
{
    detail::Lock lock;
    detail::Window* p = detail::Find(parent);
    if (!p)
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    const RECT client = detail::IsDesktop(parent)
        ? PrimaryMonitorRect()
        : RECT { 0, 0, RectWidth(p->client), RectHeight(p->client) };
    if (!PtInRect(&client, pt))
        return HWND();
    for (HWND h : p->children) {
        detail::Window* c = detail::Find(h);
        if (!c)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (PtInRect(&c->rect, pt))
            return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    // CWP_ALL skips no child, so hidden, disabled and transparent children can all be hit.
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}

} // namespace win
