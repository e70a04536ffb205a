// The toolbar window's frame: the zones a point falls in, the non-client painting of docked and
// floating bars, the close button's own loop, the button-down that starts a move or a sizing,
// sizing a floating bar to the layout, keeping it on a monitor and the drag zone's double click.

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/vcl/Form.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/InputState.h"
#include "platform/win/Messages.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/win/Window.h"

namespace bars {

namespace {

// The highest a floating bar's top edge may be dragged above the screen: its caption stays in
// reach.
constexpr int kFloatingTopLimit = -15;

// The window's rectangle in screen coordinates; the callers take sizes from it or compare it with
// screen points.
win::RECT WindowRectOf(win::HWND wnd)
{
    win::RECT r {};
    win::GetWindowRect(wnd, &r);
    return r;
}

} // namespace

// The caption and its close button.

win::RECT TdxBarControl::GetCaptionNCRect() const
{
    // Without a window there is no frame to measure, so the caption is an empty rectangle.
    if (!HandleAllocated())
        return {};
    const win::RECT window = WindowRectOf(WindowHandle());
    const TdxBarPainterClass painter = Painter();
    // Window coordinates: the whole window inset by the painter's border, one caption height tall.
    // A 120×80 window with 3-pixel borders and an 18-pixel caption gives {3, 3, 117, 21}.
    win::RECT r { 0, 0, window.right - window.left, window.bottom - window.top };
    win::InflateRect(&r, -painter->BorderSizeX(), -painter->BorderSizeY());
    r.bottom = r.top + painter->BarCaptionSize();
    return r;
}

win::RECT TdxBarControl::CaptionRect() const
{
    // NCOffset is where the client area starts inside the window, so subtracting it gives client
    // coordinates; the caption lies above the client area, so its top is negative.
    win::RECT r = GetCaptionNCRect();
    const win::POINT offset = NCOffset();
    win::OffsetRect(&r, -offset.x, -offset.y);
    return r;
}

win::RECT TdxBarControl::CloseButtonRect() const
{
    // A square one caption height wide at the right end of the caption. When the painter's button
    // is smaller, the square is cut to that size around its centre; the button is never made
    // larger than the square.
    win::RECT r = CaptionRect();
    r.left = r.right - Painter()->BarCaptionSize();
    const win::SIZE size = Painter()->BarCloseButtonSize();
    if (r.right - r.left > size.cx) {
        // For an 18-pixel square and a 12-pixel button: centre = left + 9, so left moves to centre
        // − 6 and right to left + 12.
        const int centre = r.left + (r.right - r.left) / 2;
        r.left = centre - size.cx / 2;
        r.right = r.left + size.cx;
    }
    if (r.bottom - r.top > size.cy) {
        const int centre = r.top + (r.bottom - r.top) / 2;
        r.top = centre - size.cy / 2;
        r.bottom = r.top + size.cy;
    }
    return r;
}

win::RECT TdxBarControl::CloseButtonRectNC() const
{
    // Adding the offset back gives window coordinates, which a window DC drawing on the frame
    // needs.
    win::RECT r = CloseButtonRect();
    const win::POINT offset = NCOffset();
    win::OffsetRect(&r, offset.x, offset.y);
    return r;
}

void TdxBarControl::DrawCloseButton(win::HDC dc) const
{
    // The painter takes a non-const site, so constness is cast away only to draw.
    Painter()->BarDrawCloseButton(const_cast<TdxBarControl*>(this), dc, CloseButtonRectNC());
}

void TdxBarControl::DrawMark(win::HDC dc) const
{
    Painter()->BarDrawMark(const_cast<TdxBarControl*>(this), dc, MarkNCRect());
}

void TdxBarControl::SetCloseButtonState(TdxBarMarkState state)
{
    if (state == closeButtonState_)
        return;
    closeButtonState_ = state;
    // The state is always recorded, but the button is drawn only on a floating, captioned window
    // that has a handle. The window DC draws it at once instead of waiting for a non-client paint.
    if (!HandleAllocated() || dockingStyle_ != dsNone || !hasCaption_)
        return;
    const win::HDC dc = win::GetWindowDC(WindowHandle());
    DrawCloseButton(dc);
    win::ReleaseDC(WindowHandle(), dc);
}

// Hit testing.

bool TdxBarControl::CanFinishMouseTracking(const vcl::TMessage& hitTest) const
{
    // While the pointer is outside a pressed close button (msSelected), tracking goes on, so the
    // button can go back to pressed when the pointer returns.
    return TCustomdxBarControl::CanFinishMouseTracking(hitTest) && closeButtonState_ != msSelected;
}

win::LRESULT TdxBarControl::NCHitTest(win::POINT screen)
{
    // The base class gives the default zone first; the code below remaps it. hitTest_ keeps the
    // real zone for DoLButtonDown and WMSetCursor.
    vcl::TMessage base { win::WM_NCHITTEST, 0, win::MAKELPARAM(screen.x, screen.y), 0 };
    TCustomdxBarControl::Dispatch(base);
    // The frame the bar paints itself (the floating caption strip, the docked border and grip) is
    // no border the window system sizes by: it counts as the bar's own empty area.
    const win::LRESULT code = base.Result == win::HTBORDER ? win::HTNOWHERE : base.Result;
    // Reset on every test, so a zone left over from an earlier point never stays.
    hitTest_ = win::HTNOWHERE;
    win::POINT p = screen;
    win::ScreenToClient(WindowHandle(), &p);
    TdxBarManager* manager = BarManager();
    const bool customizing = manager && manager->GetIsCustomizing();
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    // In customizing mode every control counts as an item; otherwise only controls that want the
    // mouse do.
    const bool onItem = control && (customizing || control->WantMouse());
    TdxBarMDIButton mdi = mdibClose;
    const bool onMDI = MDIButtonAt(p, mdi);
    const win::RECT mark = MarkRect();
    const bool onMark = MarkExists() && win::PtInRect(&mark, p);
    const win::RECT window = WindowRectOf(WindowHandle());
    const int borderY = Painter()->BorderSizeY();
    // A floating bar usually answers HTCLIENT, so the window gets client mouse messages itself.
    // The recorded hitTest_ tells whether the press was on the caption, the close button or the
    // mark.
    if (dockingStyle_ == dsNone) {
        switch (code) {
        case win::HTNOWHERE: {
            const win::RECT close = CloseButtonRect();
            if (!customizing && onMark) {
                hitTest_ = win::HTCLIENT;
            } else if (CanClose() && win::PtInRect(&close, p)) {
                // With the system close, HTCLOSE goes to the window system, whose non-client
                // button-down reaches WMNCLButtonDown with HTCLOSE and runs the close loop.
                if (Painter()->BarUseSystemClose()) {
                    hitTest_ = win::HTCLIENT;
                    return win::HTCLOSE;
                }
                hitTest_ = win::HTCLOSE;
            } else {
                hitTest_ = win::HTCAPTION;
            }
            return win::HTCLIENT;
        }
        case win::HTCLIENT:
            if (onItem || onMDI)
                return code;
            hitTest_ = win::HTCAPTION;
            return win::HTCLIENT;
        // A corner becomes one edge: within the top border it is the top, otherwise the left or
        // right side. SnapSizing handles only single edges and leaves any other sizing at the
        // current window rectangle.
        case win::HTTOPLEFT:
        case win::HTTOPRIGHT:
            hitTest_ = screen.y < window.top + borderY ? win::HTTOP
                : code == win::HTTOPLEFT                 ? win::HTLEFT
                                                         : win::HTRIGHT;
            return hitTest_;
        case win::HTBOTTOMLEFT:
        case win::HTBOTTOMRIGHT:
            hitTest_ = screen.y >= window.bottom - borderY ? win::HTBOTTOM
                : code == win::HTBOTTOMLEFT                  ? win::HTLEFT
                                                             : win::HTRIGHT;
            return hitTest_;
        default:
            hitTest_ = static_cast<int>(code);
            return code;
        }
    }
    // Docked bars: an item under the pointer gets client messages as usual.
    if (code == win::HTCLIENT && onItem) {
        hitTest_ = win::HTCLIENT;
        return win::HTCLIENT;
    }
    // Any other real frame zone is recorded but answered as client, so the bar handles the press
    // itself.
    if (code != win::HTNOWHERE && code != win::HTCLIENT) {
        hitTest_ = static_cast<int>(code);
        return win::HTCLIENT;
    }
    // The grip lies before the client origin along the bar's length (negative x when horizontal,
    // negative y when vertical); the MDI buttons and the mark count only outside it.
    const bool inGrip = GetVertical() ? p.y < 0 : p.x < 0;
    if (!inGrip && (onMDI || onMark))
        return win::HTCLIENT;
    const win::RECT grip = SizeGripRect();
    // Only the visible size grip is answered as a real sizing zone, so the window system sizes the
    // bar from it.
    if (sizeGripVisible_ && win::PtInRect(&grip, p)) {
        hitTest_ = win::HTBOTTOMRIGHT;
        return win::HTBOTTOMRIGHT;
    }
    hitTest_ = win::HTCAPTION;
    return win::HTCLIENT;
}

// Non-client painting.

void TdxBarControl::WMNCPaint()
{
    // Non-client painting needs both the window and the bar it paints for.
    if (!HandleAllocated() || !bar_)
        return;
    const win::HWND wnd = WindowHandle();
    const win::RECT window = WindowRectOf(wnd);
    const win::RECT w { 0, 0, window.right - window.left, window.bottom - window.top };
    const win::POINT offset = NCOffset();
    win::RECT client { offset.x, offset.y, offset.x + ClientWidth(), offset.y + ClientHeight() };
    const TdxBarPainterClass painter = Painter();
    const win::HBRUSH brush = GetToolbarBrush();
    const win::HDC dc = win::GetWindowDC(wnd);
    // Docked bars without a single border paint at most the status bar's top border and grip, then
    // release the DC before returning.
    if (dockingStyle_ != dsNone && bar_->BorderStyle() != bbsSingle) {
        if (bar_->IsStatusBar()) {
            const int top = painter->StatusBarTopBorderSize(BarManager());
            painter->BarDrawStatusBarTopBorder(this, dc, win::RECT { w.left, w.top, w.right, w.top + top }, brush);
            if (sizeGripVisible_) {
                const int grip = painter->StatusBarGripSize(BarManager()).cx;
                painter->BarDrawStatusBarGrip(this, dc, win::RECT { w.right - grip, w.top + top, w.right, w.bottom }, brush);
            }
        }
        win::ReleaseDC(wnd, dc);
        return;
    }
    // ring is the outer edge of the area that takes the background; the client rectangle is cut
    // out of it below.
    win::RECT ring = client;
    if (dockingStyle_ == dsNone) {
        win::RECT outer = w;
        painter->BarDrawFloatingBarBorder(this, dc, outer, client, brush);
        if (hasCaption_) {
            ring.left -= painter->BarHorSize();
            ring.right += painter->BarHorSize();
            ring.top -= painter->BarTopSize();
            ring.bottom += painter->BarBottomSize();
        }
        // Without a border of the painter's own, the frame is the bar's background; a border the
        // painter drew stays.
        if (painter->BarUseSystemNCBorder() == false && painter->BarHorSize() == 0)
            ring = outer;
    } else {
        // The whole frame takes the background first: a painter that draws no border of its own
        // (the base) leaves no unpainted pixels round the bar.
        ring = w;
    }
    // Background goes only into ring minus client. The DC's clip is saved first and restored
    // after, so the painter's border and caption drawing later are not clipped by it.
    const win::HRGN fill = win::CreateRectRgn(ring.left, ring.top, ring.right, ring.bottom);
    const win::HRGN inner = win::CreateRectRgn(client.left, client.top, client.right, client.bottom);
    win::CombineRgn(fill, fill, inner, win::RGN_DIFF);
    win::HRGN saved {};
    bool hadClip = false;
    SaveClipRgn(dc, saved, hadClip);
    win::ExtSelectClipRgn(dc, fill, win::RGN_AND);
    // The whole window rectangle is filled, but the clip keeps the fill inside the frame ring.
    FillBackground(dc, w, brush, vcl::clNone, false);
    RestoreClipRgn(dc, saved, hadClip);
    win::DeleteObject(inner);
    win::DeleteObject(fill);
    // Borders and caption are drawn after the background, so they stay on top of it.
    if (dockingStyle_ != dsNone) {
        painter->BarDrawDockedBarBorder(this, dc, w, brush);
    } else if (hasCaption_) {
        win::RECT caption = GetCaptionNCRect();
        painter->BarDrawFloatingBarCaption(this, dc, caption, client, brush);
    }
    win::ReleaseDC(wnd, dc);
}

// The close button's loop.

void TdxBarControl::WMNCLButtonDown(vcl::TMessage& m)
{
    // HideAll can free this window, so only the saved handle is tested afterwards.
    const TBarControlHandle self = BarHandle();
    HideAll();
    if (!BarControlExists(self))
        return;
    if (m.WParam != static_cast<win::WPARAM>(win::HTCLOSE)) {
        TCustomdxBarControl::Dispatch(m);
        return;
    }
    TdxBarManager* manager = BarManager();
    vcl::TCustomForm* form = GetMainForm();
    // The owning form is activated first unless floating bars are hidden when the form is
    // inactive.
    if (manager && !manager->HideFloatingBarsWhenInactive() && form && form->HandleAllocated())
        win::SetActiveWindow(form->WindowHandle());
    const win::HWND wnd = WindowHandle();
    SetCloseButtonState(msPressed);
    win::SetCapture(wnd);
    bool closing = false;
    win::MSG msg {};
    // A loop of its own with the capture held. Moves switch the button between pressed (pointer
    // inside) and selected (outside), and the release closes only when it comes while the button
    // is pressed. The loop also ends when the capture goes or GetLoopMessage returns false.
    while (win::GetCapture() == wnd && GetLoopMessage(msg)) {
        if (msg.message == win::WM_MOUSEMOVE) {
            win::POINT p {};
            win::GetCursorPos(&p);
            win::ScreenToClient(wnd, &p);
            const win::RECT close = CloseButtonRect();
            SetCloseButtonState(win::PtInRect(&close, p) ? msPressed : msSelected);
            continue;
        }
        if (msg.message == win::WM_LBUTTONUP) {
            closing = closeButtonState_ == msPressed;
            break;
        }
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
        // A dispatched message may free the window; if so, nothing of it is touched again.
        if (!BarControlExists(self))
            return;
    }
    if (win::GetCapture() == wnd)
        win::ReleaseCapture();
    // The button goes back to normal before hiding, which frees the window.
    SetCloseButtonState(msNone);
    if (!closing || !bar_)
        return;
    // Hiding frees this window: the bar and manager are kept aside first and nothing of the
    // window is touched afterwards.
    TdxBar* bar = bar_;
    bar->SetVisible(false);
    if (manager) {
        manager->DesignerModified();
        manager->DoBarClose(bar);
    }
}

// The button-down: items, MDI buttons, the mark, a move or a sizing.

void TdxBarControl::DoLButtonDown(win::POINT p)
{
    // Steps in order: activate the form, update the keyboard selection, then edit sizing, the base
    // press, MDI buttons, the frame zones and last a move. A handle check follows each step that
    // can free the window.
    if (IgnoreMouseUp())
        return;
    TdxBarManager* manager = BarManager();
    const TBarControlHandle self = BarHandle();
    vcl::TCustomForm* form = GetMainForm();
    if (manager && !manager->HideFloatingBarsWhenInactive() && dockingStyle_ == dsNone && form
        && form->HandleAllocated() && win::GetActiveWindow() != form->WindowHandle())
        win::SetActiveWindow(form->WindowHandle());
    const bool customizing = manager && manager->GetIsCustomizing();
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    // Outside design time, a press on nothing, or on a disabled control or one not wanting the
    // mouse, ends the bar's keyboard mode. A press on another control while active selects it
    // without dropping down its menu.
    if (!control || (!(manager && manager->IsDesigning()) && (!control->Enabled() || !control->WantMouse()))) {
        if (IsActive())
            SetIsActive(false);
    } else if (!customizing && IsActive() && control != SelectedControl()) {
        dropDownOnSelect_ = false;
        SetKeySelectedItem(control);
    }
    if (!BarControlExists(self))
        return;
    // A press in an edit sizing zone only takes the capture; EditSizingMouseMove and
    // EditSizingButtonUp carry the sizing on.
    if (editSizing_) {
        win::SetCapture(WindowHandle());
        return;
    }
    TCustomdxBarControl::DoLButtonDown(p);
    if (!BarControlExists(self))
        return;
    TdxBarMDIButton mdi = mdibClose;
    if (!customizing && MDIButtonAt(p, mdi)) {
        TdxBarControl::StartMDITracking(mdi);
        win::SetCapture(WindowHandle());
        RepaintMDIButtons();
        return;
    }
    // A press on a recorded frame zone (an edge or the close button) is sent back as
    // WM_NCLBUTTONDOWN with that zone. The window system then sizes the bar, or WMNCLButtonDown
    // runs the close loop; client and empty zones, and any zone while customizing, stop here.
    if (hitTest_ != win::HTCAPTION) {
        CheckMarkState(p);
        if (!BarControlExists(self) || customizing || hitTest_ == win::HTCLIENT || hitTest_ == win::HTNOWHERE)
            return;
        win::POINT screen = p;
        win::ClientToScreen(WindowHandle(), &screen);
        ForgetPress();
        win::SendMessage(WindowHandle(), win::WM_NCLBUTTONDOWN, static_cast<win::WPARAM>(hitTest_),
            win::MAKELPARAM(screen.x, screen.y));
        return;
    }
    // On the caption zone, a control that wants the mouse keeps the press; otherwise a move
    // starts.
    if (control && control->WantMouse())
        return;
    ForgetPress();
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    const win::RECT window = WindowRectOf(WindowHandle());
    // The grab point is the cursor minus the window corner, with the window size. Cursor (500,
    // 300) over a window at (450, 280)–(600, 310) gives 50, 150, 20, 30.
    SetDragPoint(cursor.x - window.left, window.right - window.left, cursor.y - window.top, window.bottom - window.top);
    if (bar_ && bar_->Bars())
        bar_->Bars()->Moving(this);
}

// Sizing a floating bar.

void TdxBarControl::SnapSizing(int edge, win::RECT& r)
{
    if (dockingStyle_ != dsNone || !HandleAllocated())
        return;
    const win::RECT window = WindowRectOf(WindowHandle());
    // The frame's width and height are the window size minus the client size. They come off the
    // dragged rectangle before the layout is asked, and are added back after.
    const int ncWidth = (window.right - window.left) - ClientWidth();
    const int ncHeight = (window.bottom - window.top) - ClientHeight();
    win::POINT size {};
    switch (static_cast<win::WPARAM>(edge)) {
    case win::WMSZ_LEFT:
    case win::WMSZ_RIGHT:
        // Say the frame is 10 pixels and the right edge is dragged to 200: width 190 is asked; if
        // the layout answers 180×44, right becomes left + 190 and bottom top + 54.
        GetSizeForWidth(dsNone, r.right - r.left - ncWidth, size);
        if (edge == win::WMSZ_LEFT)
            r.left = r.right - size.x - ncWidth;
        else
            r.right = r.left + size.x + ncWidth;
        r.bottom = r.top + size.y + ncHeight;
        break;
    case win::WMSZ_TOP:
    case win::WMSZ_BOTTOM:
        GetSizeForHeight(dsNone, r.bottom - r.top - ncHeight, size);
        r.right = r.left + size.x + ncWidth;
        if (edge == win::WMSZ_TOP)
            r.top = r.bottom - size.y - ncHeight;
        else
            r.bottom = r.top + size.y + ncHeight;
        break;
    default:
        // Any other edge (a corner) keeps the current window rectangle.
        r = window;
        break;
    }
    // The rectangle is moved down, its size kept, until its top is at the limit.
    if (r.top < kFloatingTopLimit)
        win::OffsetRect(&r, 0, kFloatingTopLimit - r.top);
}

bool TdxBarControl::KeepReachable(win::RECT& r, win::POINT cursor)
{
    // Touching any monitor's work area, even by one pixel, counts as reachable and leaves r alone.
    for (const win::MonitorLayout& monitor : win::GetMonitors()) {
        win::RECT common {};
        if (win::IntersectRect(&common, &r, &monitor.work))
            return false;
    }
    win::MONITORINFO info;
    win::GetMonitorInfo(win::MonitorFromPoint(cursor, win::MONITOR_DEFAULTTONEAREST), &info);
    const win::RECT& work = info.rcWork;
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Each axis is brought back on its own: a bar off both a side and the top or bottom returns
    // to the corner, not to a place still outside.
    int x = r.left, y = r.top;
    // With a work area of 0–1920 and a 200-wide bar whose left is 2000, x becomes 1720, so the
    // bar's right edge sits on the work area's right edge.
    if (r.right <= work.left)
        x = work.left;
    else if (work.right <= r.left)
        x = work.right - width;
    if (r.bottom <= work.top)
        y = work.top;
    else if (work.bottom <= r.top)
        y = work.bottom - height;
    r = win::RECT { x, y, x + width, y + height };
    return true;
}

void TdxBarControl::WMWindowPosChanging(vcl::TMessage& m)
{
    // The base handles the message first. Only a floating bar that is really moved or sized is
    // checked.
    TCustomdxBarControl::Dispatch(m);
    auto* pos = reinterpret_cast<win::WINDOWPOS*>(m.LParam);
    if (!pos || dockingStyle_ != dsNone || !HandleAllocated()
        || ((pos->flags & win::SWP_NOSIZE) && (pos->flags & win::SWP_NOMOVE)))
        return;
    const win::RECT window = WindowRectOf(WindowHandle());
    win::RECT r { pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy };
    // Whatever the flags leave out is taken from the current window, so the full rectangle that is
    // asked for can be tested.
    if (pos->flags & win::SWP_NOMOVE)
        win::OffsetRect(&r, window.left - r.left, window.top - r.top);
    if (pos->flags & win::SWP_NOSIZE) {
        r.right = r.left + (window.right - window.left);
        r.bottom = r.top + (window.bottom - window.top);
    }
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    if (!KeepReachable(r, cursor))
        return;
    // Only the position is corrected; the size stays as asked. SWP_NOMOVE is cleared so the new
    // place takes effect.
    pos->x = r.left;
    pos->y = r.top;
    pos->flags &= ~win::SWP_NOMOVE;
}

// The move cursor.

void TdxBarControl::WMSetCursor(vcl::TMessage& m)
{
    // Without a capture the sizing zone is tested again at the cursor; during a drag the capture
    // holds and the sizing state found at the press stays.
    if (!win::GetCapture()) {
        win::POINT p {};
        win::GetCursorPos(&p);
        win::ScreenToClient(WindowHandle(), &p);
        CheckEditSizingZone(p);
    }
    if (editSizing_) {
        SetEditSizingCursor();
        m.Result = 1;
        return;
    }
    // The size-all cursor shows only over the grip of a docked, single-border, movable bar that is
    // not already moving.
    if (!moving_ && bar_ && bar_->CanMoving() && win::LOWORD(static_cast<win::DWORD>(m.LParam)) == win::HTCLIENT
        && hitTest_ == win::HTCAPTION && dockingStyle_ != dsNone && bar_->BorderStyle() == bbsSingle) {
        win::POINT p {};
        win::GetCursorPos(&p);
        win::ScreenToClient(WindowHandle(), &p);
        if (GetVertical() ? p.y < 0 : p.x < 0) {
            win::SetCursor(win::LoadCursor(win::HINSTANCE(), win::IDC_SIZEALL));
            m.Result = 1;
            return;
        }
    }
    TCustomdxBarControl::Dispatch(m);
}

// The window's end.

void TdxBarControl::WMDestroy(vcl::TMessage& m)
{
    // The dock site is told that destruction is under way while the base destroys the window.
    if (dockControl_)
        dockControl_->BeginDestroying();
    FinishMoreButtonsHintTimer();
    TCustomdxBarControl::Dispatch(m);
    if (dockControl_)
        dockControl_->EndDestroying();
    TdxBarManager* manager = BarManager();
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    // Destruction the window expects (program positioning, the bar hidden already, its own release
    // or drag, the form or manager going) stops here.
    if (!bar_ || GetInternallyLocked() || !bar_->Visible() || destroyingWindow_ || moving_
        || (form && form->ComponentState().Contains(vcl::csDestroying))
        || (manager && manager->GetIsDestroying()))
        return;
    // Destroyed from outside (with its parent window): the bar comes back when its site does.
    if (manager)
        manager->AddBarToRestoringList(bar_);
    // Hiding makes the bar's Visible match the window that is gone.
    bar_->SetVisible(false);
}

// The drag zone's double click.

void TdxBarControl::ToggleDocking()
{
    if (!bar_)
        return;
    TdxBar* bar = bar_;
    TdxBars* bars = bar->Bars();
    TdxBarManager* manager = BarManager();
    if (!bars || !manager)
        return;
    // A docked bar keeps dsNone and no site, so it floats.
    TdxBarDockingStyle style = dsNone;
    TdxDockControl* dock = nullptr;
    bool firstDocking = false;
    if (dockingStyle_ == dsNone) {
        style = bar->DockedDockingStyle();
        dock = bar->DockedDockControl();
        // A bar never docked, or whose last docking style was none, docks at the top, alone on a
        // new row.
        if (bar->NeverDocked() || style == dsNone) {
            style = dsTop;
            firstDocking = true;
        }
        if (!dock)
            dock = bars->GetDockControl(style);
    }
    // The manager may refuse the docking; if so, nothing changes.
    if (!manager->DoDocking(bar, style, dock))
        return;
    // Hiding releases this window (it is freed once its handler has returned); only the bar is
    // used from here on.
    bar->SetVisible(false);
    if (style == dsNone) {
        bar->SetDockingStyle(dsNone);
    } else {
        if (firstDocking) {
            bar->SetOneOnRow(true);
            // The row index equal to the row count puts the bar on a new row after all existing
            // ones; with no site it is row 0.
            bar->SetRow(dock ? dock->RowCount() : 0);
        }
        // Only a bar dock site that is not the main one is kept as the site; otherwise the site is
        // passed as null.
        bar->SetDockControl(dynamic_cast<TdxBarDockControl*>(dock) && !dock->GetMain()
                ? dynamic_cast<TdxBarDockControl*>(dock) : nullptr);
        bar->SetDockingStyle(style);
    }
    // Showing the bar again makes its window anew in the new style and place.
    bar->SetVisible(true);
}

} // namespace bars
