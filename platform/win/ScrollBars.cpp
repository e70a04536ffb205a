/*
 * Keeps each window's horizontal and vertical bar data under the window-system lock and shows or
 * hides bars through the WS_HSCROLL / WS_VSCROLL style. It also paints the bars into the
 * non-client area and follows the mouse on them. ReadBar snapshots a bar into a BarView, and
 * painting, tracking and GetScrollBarInfo all lay the bar out from that snapshot: in window
 * coordinates for drawing, in screen coordinates for hit-testing. A press creates a thread-local
 * WindowBarTracking that captures the mouse, hooks the thread's mouse messages and feeds them to a
 * ScrollTracker, which calls back to send scroll messages, redraw and run the repeat timer. SB_CTL
 * requests are forwarded to the control as SBM_ messages.
 */
#include "platform/win/ScrollBars.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace win {

using namespace detail;

namespace {

bool ValidBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

DWORD StyleOf(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

UINT ScrollMessageOf(int bar)
{
    return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

// Keeps max >= min, cuts page to the size of the range and holds pos where a full page still fits.
// The sums are done in long long so that max - min + 1 cannot overflow int. Example: min 0, max
// 99, page 10 gives range 100 and top 99 - 9 = 90, so pos 120 becomes 90; page 200 is cut to 100
// and top becomes 0; page 0 leaves top at max.
void Clamp(ScrollData& d)
{
    if (d.max < d.min)
        d.max = d.min;
    const long long range = static_cast<long long>(d.max) - d.min + 1;
    d.page = static_cast<UINT>(std::min<long long>(d.page, range));
    const long long top
        = static_cast<long long>(d.max) - std::max<long long>(static_cast<long long>(d.page) - 1, 0);
    d.pos = static_cast<int>(std::clamp<long long>(d.pos, d.min, std::max<long long>(top, d.min)));
}

// Shows or hides the bar by its style; the frame is recomputed when it changes.
void SetShown(HWND hwnd, int bar, bool show)
{
    bool changed = false;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        const DWORD s = StyleOf(bar);
        const bool has = w->style & s;
        if (has != show) {
            w->style = show ? (w->style | s) : (w->style & ~s);
            changed = true;
        }
    }
    // The style is changed under the lock, and the frame is recomputed after the lock is released,
    // only when the style actually flipped.
    if (changed)
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// What one of a window's bars looks like now; the bar rectangle is in window coordinates.
struct BarView {
    RECT rect;
    POINT windowOrigin; // screen position of the window rectangle
    ScrollState state;
    bool shown = false;
    bool enabled = true;
    UINT arrows = 0;
};

// Copies a bar out under the lock so callers can work on it without holding the lock. Answers
// false for an unknown window or for any bar other than SB_HORZ / SB_VERT.
bool ReadBar(HWND hwnd, int bar, BarView& v)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !ValidBar(bar))
        return false;
    const ScrollData& d = w->scroll[static_cast<size_t>(bar)];
    const RECT c { w->client.left - w->rect.left, w->client.top - w->rect.top, w->client.right - w->rect.left,
        w->client.bottom - w->rect.top };
    // The bar lies just outside the client area, in window coordinates: the vertical one to its
    // right, SM_CXVSCROLL wide, and the horizontal one below it, SM_CYHSCROLL tall.
    v.rect = bar == SB_VERT ? RECT { c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom }
                            : RECT { c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL) };
    v.windowOrigin = WindowOrigin(hwnd);
    v.state = { d.min, d.max, d.page, d.pos };
    v.shown = w->style & StyleOf(bar);
    // A bar counts as disabled when its own flag is set or when the whole window is disabled.
    v.enabled = !d.disabled && !(w->style & WS_DISABLED);
    v.arrows = d.arrows;
    return true;
}

RECT Offset(RECT r, POINT by)
{
    return { r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y };
}

// The press-and-hold on one of a window's bars. The window keeps its usual procedure: the mouse
// is followed through a thread mouse hook that takes the moves and the release away from it, and
// the repeat runs on a thread timer.
class WindowBarTracking final : public ScrollTracker::Host {
public:
    WindowBarTracking(HWND hwnd, int bar)
        : hwnd_(hwnd)
        , bar_(bar)
        , tracker_(*this)
    {
    }
    ~WindowBarTracking() override { Unhook(); }

    HWND Window() const { return hwnd_; }
    int Bar() const { return bar_; }
    ScrollTracker& Tracker() { return tracker_; }

    // Reads the bar afresh on every call and lays it out in screen coordinates, to match the
    // hook's mouse points. Answers false when the window or its bar is gone, and also when the bar
    // is disabled, though layout and state are still filled in that case.
    bool Current(ScrollLayout& layout, ScrollState& state) override
    {
        BarView v;
        if (!ReadBar(hwnd_, bar_, v) || !v.shown)
            return false;
        state = v.state;
        layout = LayoutScrollBar(Offset(v.rect, v.windowOrigin), bar_ == SB_VERT, v.state, v.enabled);
        return v.enabled;
    }
    void Send(WORD code, int pos) override
    {
        // Only the low 16 bits of the position fit beside the code in wParam: 70000 is sent as
        // 4464.
        SendMessage(hwnd_, ScrollMessageOf(bar_), MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
    }
    void Redraw() override;
    // The timer belongs to the thread, not the window, and calls OnTimer; the id it answers is
    // kept for StopTimer.
    void StartTimer(UINT elapse) override { timer_ = SetTimer(HWND(), timer_, elapse, &OnTimer); }
    void StopTimer() override
    {
        if (timer_)
            KillTimer(HWND(), timer_);
        timer_ = 0;
    }

    // The hook sees mouse messages on the calling thread only.
    void Hook() { hook_ = SetWindowsHookEx(WH_MOUSE, &OnMouse, HINSTANCE(), GetCurrentThreadId()); }
    void Unhook()
    {
        if (hook_)
            UnhookWindowsHookEx(hook_);
        hook_ = HHOOK();
        StopTimer();
    }
    // Ends the tracking once the tracker has stopped: hook, timer and capture go.
    void Settle()
    {
        // Returns at once while the tracker is still active, so it can be called after every
        // event.
        if (tracker_.Active())
            return;
        Unhook();
        if (GetCapture() == hwnd_)
            ReleaseCapture();
    }

private:
    static LRESULT OnMouse(int code, WPARAM message, LPARAM lParam);
    static void OnTimer(HWND, UINT, UINT_PTR, DWORD);

    HWND hwnd_;
    int bar_;
    ScrollTracker tracker_;
    HHOOK hook_;
    UINT_PTR timer_ = 0;
};

// One tracking at a time on a thread; the object outlives its own callbacks, so a finished one is
// only replaced when the next press starts.
thread_local std::unique_ptr<WindowBarTracking> tracking;

// Reports the thread's tracking only while it is active and on this very window and bar; a
// finished one left in place is never returned.
WindowBarTracking* TrackingOf(HWND hwnd, int bar)
{
    WindowBarTracking* t = tracking.get();
    return t && t->Tracker().Active() && t->Window() == hwnd && t->Bar() == bar ? t : nullptr;
}

void PaintBar(HWND hwnd, HDC dc, int bar)
{
    BarView v;
    if (!ReadBar(hwnd, bar, v) || !v.shown)
        return;
    ScrollPart pressed = ScrollPart::None;
    if (WindowBarTracking* t = TrackingOf(hwnd, bar)) {
        pressed = t->Tracker().PressedPart();
        // While the thumb is dragged, it is drawn at the dragged position rather than the stored
        // one.
        if (t->Tracker().Dragging())
            v.state.pos = t->Tracker().TrackPos();
    }
    // Laid out in window coordinates, matching the window DC it is drawn on.
    DrawScrollBar(
        dc, LayoutScrollBar(v.rect, bar == SB_VERT, v.state, v.enabled), pressed, v.arrows, v.enabled);
}

void WindowBarTracking::Redraw()
{
    // A hidden window is not painted, but the tracking goes on.
    if (!IsWindowVisible(hwnd_))
        return;
    HDC dc = GetWindowDC(hwnd_);
    if (!dc)
        return;
    PaintBar(hwnd_, dc, bar_);
    ReleaseDC(hwnd_, dc);
}

LRESULT WindowBarTracking::OnMouse(int code, WPARAM message, LPARAM lParam)
{
    WindowBarTracking* t = tracking.get();
    const auto* mh = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    // With no active tracking, the message passes on untouched.
    if (!t || !t->Tracker().Active() || !mh)
        return CallNextHookEx(HHOOK(), code, message, lParam);
    // If another window took the capture, the tracking ends through Cancel and this mouse message
    // is passed on.
    if (GetCapture() != t->hwnd_) {
        t->Tracker().Cancel();
        t->Settle();
        return CallNextHookEx(HHOOK(), code, message, lParam);
    }
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        t->Tracker().Move(mh->pt);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        t->Tracker().Release(mh->pt);
        break;
    default:
        break;
    }
    // Settled only while t is still the thread's tracking.
    if (tracking.get() == t)
        t->Settle();
    return 1; // the window does not see the mouse while its bar has it
}

void WindowBarTracking::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    WindowBarTracking* t = tracking.get();
    if (!t)
        return;
    // Losing the capture between repeats ends the tracking instead of stepping it.
    if (t->Tracker().Active() && GetCapture() != t->hwnd_)
        t->Tracker().Cancel();
    else
        t->Tracker().Timer();
    if (tracking.get() == t)
        t->Settle();
}

} // namespace

namespace detail {

// Both bars are painted first. The square where a shown vertical bar and a shown horizontal bar
// meet lies under neither of them, so it is filled with the button face colour.
void DrawWindowScrollBars(HWND hwnd, HDC windowDc)
{
    PaintBar(hwnd, windowDc, SB_VERT);
    PaintBar(hwnd, windowDc, SB_HORZ);
    BarView v, h;
    if (ReadBar(hwnd, SB_VERT, v) && ReadBar(hwnd, SB_HORZ, h) && v.shown && h.shown) {
        const RECT corner { v.rect.left, h.rect.top, v.rect.right, h.rect.bottom };
        FillRect(windowDc, &corner, SysColorPseudoBrush(COLOR_BTNFACE));
    }
}

void TrackWindowScrollBar(HWND hwnd, WPARAM hit, POINT pt)
{
    // Only the two bar hit codes start a tracking; any other hit value is ignored.
    const int bar = hit == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT
        : hit == static_cast<WPARAM>(HTHSCROLL)           ? SB_HORZ
                                                          : -1;
    if (bar < 0)
        return;
    // A press while the thread's tracking is still live and holding the capture is dropped.
    if (tracking && tracking->Tracker().Active()) {
        // A tracking whose window died or lost the mouse without telling us is over.
        if (IsWindow(tracking->Window()) && GetCapture() == tracking->Window())
            return;
        tracking->Tracker().Cancel();
        tracking->Settle();
    }
    BarView v;
    // Hidden or disabled bars do not track.
    if (!ReadBar(hwnd, bar, v) || !v.shown || !v.enabled)
        return;
    // Laid out in screen coordinates because pt is a screen point.
    const ScrollLayout layout
        = LayoutScrollBar(Offset(v.rect, v.windowOrigin), bar == SB_VERT, v.state, v.enabled);
    const ScrollPart part = ScrollPartAt(layout, pt);
    // A press on an arrow disabled by EnableScrollBar is ignored before any capture or hook is set
    // up.
    if ((part == ScrollPart::LineUp && (v.arrows & ESB_DISABLE_LTUP))
        || (part == ScrollPart::LineDown && (v.arrows & ESB_DISABLE_RTDN)))
        return;
    // Replacing the pointer destroys the previous, finished tracking here, outside any of its
    // callbacks.
    tracking = std::make_unique<WindowBarTracking>(hwnd, bar);
    WindowBarTracking* t = tracking.get();
    // The capture is taken before the hook is set, since the hook treats any other capture owner
    // as the end of the tracking.
    SetCapture(hwnd);
    t->Hook();
    // Press answers false for a point on no tracking part; Settle then removes the hook and
    // releases the capture.
    if (!t->Tracker().Press(pt)) {
        t->Settle();
        return;
    }
    // If the tracking is still active, Settle returns at once and the hook carries it on.
    if (tracking.get() == t)
        t->Settle();
}

} // namespace detail

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    // SB_CTL with a correctly sized record goes to the control; any other SB_CTL call fails the
    // checks below.
    if (bar == SB_CTL && info && info->cbSize == sizeof(SCROLLINFO))
        return static_cast<int>(SendMessage(
            hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
    if (!info || !ValidBar(bar) || info->cbSize != sizeof(SCROLLINFO))
        return Fail<int>(ERROR_INVALID_PARAMETER);
    bool show;
    int pos;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
        ScrollData& d = w->scroll[static_cast<size_t>(bar)];
        // Only the fields named in fMask change, and Clamp then runs over the old and new values
        // together.
        if (info->fMask & SIF_RANGE) {
            d.min = info->nMin;
            d.max = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            d.page = info->nPage;
        if (info->fMask & SIF_POS)
            d.pos = info->nPos;
        Clamp(d);
        // Marks the bar as set, so GetScrollInfo answers for it even while it is hidden.
        d.set = true;
        // The bar scrolls only while the page is smaller than the span. With min 0 and max 99 it
        // scrolls at page 99 but not at page 100; the bar is then hidden, unless
        // SIF_DISABLENOSCROLL keeps it shown and disabled.
        const bool scrolls
            = d.max > d.min && static_cast<long long>(d.page) <= static_cast<long long>(d.max) - d.min;
        show = scrolls || (info->fMask & SIF_DISABLENOSCROLL);
        d.disabled = !scrolls && (info->fMask & SIF_DISABLENOSCROLL);
        pos = d.pos;
    }
    // The style and frame change, and the painting, run after the lock is released.
    SetShown(hwnd, bar, show);
    if (redraw && IsWindowVisible(hwnd) && show) {
        HDC dc = GetWindowDC(hwnd);
        if (dc) {
            PaintBar(hwnd, dc, bar);
            ReleaseDC(hwnd, dc);
        }
    }
    // Answers the position after clamping, which may differ from nPos.
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (bar == SB_CTL && info && info->cbSize == sizeof(SCROLLINFO))
        return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
    if (!info || !ValidBar(bar) || info->cbSize != sizeof(SCROLLINFO))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    // The drag position is read before the lock is taken.
    const WindowBarTracking* t = TrackingOf(hwnd, bar);
    const bool dragging = t && tracking->Tracker().Dragging();
    const int trackPos = dragging ? tracking->Tracker().TrackPos() : 0;
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const ScrollData& d = w->scroll[static_cast<size_t>(bar)];
    // Fails only when the bar has never been set and the style does not show it either.
    if (!d.set && !(w->style & StyleOf(bar)))
        return Fail<BOOL>(1447); // ERROR_NO_SCROLLBARS
    if (info->fMask & SIF_RANGE) {
        info->nMin = d.min;
        info->nMax = d.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = d.page;
    if (info->fMask & SIF_POS)
        info->nPos = d.pos;
    // nTrackPos is the dragged position during a thumb drag and the stored position otherwise.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = dragging ? trackPos : d.pos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO old;
    old.fMask = SIF_POS;
    // The old position is read first; a failed read answers 0 and changes nothing.
    if (!GetScrollInfo(hwnd, bar, &old))
        return 0;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    // SetScrollInfo clamps the new position into the range.
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO si;
    si.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = min;
    si.nMax = max;
    // The window is checked here because SetScrollInfo's result is not looked at. The new range
    // also re-clamps page and position.
    if (!IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &si))
        return FALSE;
    if (min)
        *min = si.nMin;
    if (max)
        *max = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    // SB_CTL shows or hides the control window itself; SB_BOTH sets both of the window's bars.
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    } else if (bar == SB_BOTH) {
        SetShown(hwnd, SB_HORZ, show);
        SetShown(hwnd, SB_VERT, show);
    } else if (ValidBar(bar)) {
        SetShown(hwnd, bar, show);
    } else {
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == static_cast<UINT>(SB_CTL)) {
        if (!IsWindow(hwnd))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        return SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    }
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        for (int b : { SB_HORZ, SB_VERT })
            if (bar == static_cast<UINT>(b) || bar == static_cast<UINT>(SB_BOTH)) {
                ScrollData& d = w->scroll[static_cast<size_t>(b)];
                // Only the two arrow bits are kept. Disabling both marks the whole bar disabled,
                // and any smaller mask enables it again.
                d.arrows = arrows & ESB_DISABLE_BOTH;
                d.disabled = d.arrows == ESB_DISABLE_BOTH;
            }
    }
    // Only the frame, where the bars lie, is repainted.
    if (IsWindowVisible(hwnd))
        RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG object, SCROLLBARINFO* info)
{
    // OBJID_CLIENT asks a SCROLLBAR control through its own message.
    if (object == OBJID_CLIENT && info && info->cbSize == sizeof(SCROLLBARINFO))
        return SendMessage(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
    if (!info || info->cbSize != sizeof(SCROLLBARINFO)
        || (object != OBJID_VSCROLL && object != OBJID_HSCROLL))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    const int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    BarView v;
    // ReadBar can fail here only for an unknown window, since bar is always SB_HORZ or SB_VERT.
    if (!ReadBar(hwnd, bar, v))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    ScrollPart pressed = ScrollPart::None;
    if (WindowBarTracking* t = TrackingOf(hwnd, bar)) {
        // During a drag the thumb is reported pressed and placed at the dragged position.
        pressed = t->Tracker().Dragging() ? ScrollPart::Thumb : t->Tracker().PressedPart();
        if (t->Tracker().Dragging())
            v.state.pos = t->Tracker().TrackPos();
    }
    const RECT screenBar = Offset(v.rect, v.windowOrigin);
    // The info is filled for hidden bars too, with the shown flag passed along.
    FillScrollBarInfo(LayoutScrollBar(screenBar, bar == SB_VERT, v.state, v.enabled), screenBar, v.shown,
        v.enabled, v.arrows, pressed, info);
    return TRUE;
}

} // namespace win
