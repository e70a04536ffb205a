/*
 * Implements the standalone scroll bar window class. Each window owns a Bar, created on
 * WM_NCCREATE and erased on WM_NCDESTROY, that holds the scroll state and serves as host to a
 * win::ScrollTracker. Mouse messages go to the tracker, which reads the layout through Current,
 * reports to the parent through Send, repaints through Redraw, and repeats through the timer
 * hooks. Keyboard presses become SB_ codes sent straight to the parent. The SBM_ messages read and
 * write the state directly, and each write ends in Clamp so the state stays consistent.
 */
#include "platform/stdwin/ScrollBarWindow.h"

#include "platform/stdwin/WindowStates.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace vcl {

namespace {

// Returned for WM_GETDLGCODE so a dialog passes arrow keys to the bar instead of using them for
// navigation.
constexpr win::LRESULT kWantArrows = 0x0001; // DLGC_WANTARROWS

// Per-window state; it also implements the tracker's host interface, so the tracker acts on this
// window through it.
class Bar final : public win::ScrollTracker::Host {
public:
    explicit Bar(win::HWND hwnd)
        : hwnd_(hwnd)
        , tracker_(*this)
    {
    }

    win::ScrollState state;
    // Only the ESB_DISABLE_BOTH bits are kept; when both are set, Enabled reports false.
    win::UINT arrows = 0; // ESB_DISABLE_* flags

    win::ScrollTracker& Tracker() { return tracker_; }
    bool Vertical() const { return win::GetWindowLong(hwnd_, win::GWL_STYLE) & win::SBS_VERT; }
    bool Enabled() const { return win::IsWindowEnabled(hwnd_) && arrows != win::ESB_DISABLE_BOTH; }

    // The layout in client coordinates, with the thumb where it is being dragged.
    win::ScrollLayout Layout() const
    {
        win::RECT r;
        win::GetClientRect(hwnd_, &r);
        win::ScrollState s = state;
        // While the thumb is dragged it is drawn at the tracker's position, before the parent has
        // stored any new pos.
        if (tracker_.Dragging())
            s.pos = tracker_.TrackPos();
        return win::LayoutScrollBar(r, Vertical(), s, Enabled());
    }

    // The tracker receives the stored position and an enabled layout; it gets false once the
    // window is gone or disabled.
    bool Current(win::ScrollLayout& layout, win::ScrollState& s) override
    {
        if (!win::IsWindow(hwnd_) || !Enabled())
            return false;
        win::RECT r;
        win::GetClientRect(hwnd_, &r);
        s = state;
        layout = win::LayoutScrollBar(r, Vertical(), state, true);
        return true;
    }
    void Send(win::WORD code, int pos) override
    {
        // The code goes in the low word and the position, cut to 16 bits, in the high word; lParam
        // carries the bar's handle so the parent can tell its bars apart. A bar without a parent
        // sends nothing.
        if (const win::HWND parent = win::GetParent(hwnd_))
            win::SendMessage(parent, Vertical() ? win::WM_VSCROLL : win::WM_HSCROLL,
                win::MAKEWPARAM(code, static_cast<win::WORD>(pos)), static_cast<win::LPARAM>(hwnd_.raw()));
    }
    void Redraw() override
    {
        // Invalidates without erasing and paints at once, so the thumb follows the mouse during
        // the drag.
        win::InvalidateRect(hwnd_, nullptr, win::FALSE);
        win::UpdateWindow(hwnd_);
    }
    void StartTimer(win::UINT elapse) override { win::SetTimer(hwnd_, kRepeatTimer, elapse, nullptr); }
    void StopTimer() override { win::KillTimer(hwnd_, kRepeatTimer); }

    void Clamp()
    {
        if (state.max < state.min)
            state.max = state.min;
        // For min 0, max 99 and page 200 the range counts 100 positions, so page becomes 100; long
        // long keeps max - min + 1 from overflowing int.
        const long long range = static_cast<long long>(state.max) - state.min + 1;
        state.page = static_cast<win::UINT>(std::min<long long>(state.page, range));
        // pos is limited to min..ScrollMaxPos(state), so it runs against the page-adjusted
        // maximum.
        state.pos = std::clamp(state.pos, state.min, win::ScrollMaxPos(state));
    }

private:
    win::HWND hwnd_;
    win::ScrollTracker tracker_;
};

void PaintScrollBar(win::HDC dc, Bar& b)
{
    const win::ScrollPart pressed = b.Tracker().PressedPart();
    win::DrawScrollBar(dc, b.Layout(), pressed, b.arrows, b.Enabled());
}

// Sets *known to false for keys the bar does not handle, whose return value is then meaningless.
win::WORD KeyCode(win::WPARAM vk, bool* known)
{
    *known = true;
    switch (vk) {
    case win::VK_UP:
    case win::VK_LEFT:
        return win::SB_LINEUP;
    case win::VK_DOWN:
    case win::VK_RIGHT:
        return win::SB_LINEDOWN;
    case win::VK_PRIOR:
        return win::SB_PAGEUP;
    case win::VK_NEXT:
        return win::SB_PAGEDOWN;
    case win::VK_HOME:
        return win::SB_TOP;
    case win::VK_END:
        return win::SB_BOTTOM;
    default:
        *known = false;
        return 0;
    }
}

win::LRESULT ScrollBarProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        // Messages that arrive before this record exists, or after it is erased, go to
        // DefWindowProc.
        WindowStates<Bar>()[hwnd.raw()] = std::make_unique<Bar>(hwnd);
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Bar* b = WindowStateOf<Bar>(hwnd);
    if (!b)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case win::WM_NCDESTROY:
        // The tracker is cancelled while the Bar it reports to still exists; the erase below frees
        // it.
        b->Tracker().Cancel();
        WindowStates<Bar>().erase(hwnd.raw());
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_ERASEBKGND:
        return 1;
    case win::WM_PAINT:
    case win::WM_PRINTCLIENT:
        win::PaintWithMessageDC(hwnd, wParam, [&](win::HDC dc) { PaintScrollBar(dc, *b); });
        return 0;
    case win::WM_ENABLE:
    case win::WM_STYLECHANGED:
    case win::WM_SIZE:
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return 0;
    case win::WM_GETDLGCODE:
        return kWantArrows;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        const win::POINT pt { win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) };
        const win::ScrollPart part = win::ScrollPartAt(b->Layout(), pt);
        // A press on an arrow disabled by SBM_ENABLE_ARROWS is dropped before focus or capture
        // change.
        if ((part == win::ScrollPart::LineUp && (b->arrows & win::ESB_DISABLE_LTUP))
            || (part == win::ScrollPart::LineDown && (b->arrows & win::ESB_DISABLE_RTDN)))
            return 0;
        // Focus is taken only by bars with WS_TABSTOP, so other bars leave the keyboard focus
        // alone.
        if ((win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_TABSTOP) && win::GetFocus() != hwnd)
            win::SetFocus(hwnd);
        // Capture is taken before Press so the drag and repeat that Press may start get every
        // mouse message; when Press starts nothing, capture is released again.
        win::SetCapture(hwnd);
        if (!b->Tracker().Press(pt) && win::GetCapture() == hwnd)
            win::ReleaseCapture();
        return 0;
    }
    case win::WM_MOUSEMOVE:
        b->Tracker().Move({ win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) });
        return 0;
    case win::WM_LBUTTONUP:
        if (b->Tracker().Active()) {
            b->Tracker().Release({ win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) });
            if (win::GetCapture() == hwnd)
                win::ReleaseCapture();
        }
        return 0;
    case win::WM_CAPTURECHANGED:
        // lParam names the window gaining capture; losing capture to another window ends any drag
        // or repeat.
        if (win::HWND(static_cast<uintptr_t>(lParam)) != hwnd)
            b->Tracker().Cancel();
        return 0;
    case win::WM_TIMER:
        if (wParam == kRepeatTimer) {
            // A repeat tick that finds capture lost cancels the tracker instead of scrolling once
            // more.
            if (win::GetCapture() != hwnd)
                b->Tracker().Cancel();
            else
                b->Tracker().Timer();
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_KEYDOWN:
    case win::WM_KEYUP: {
        bool known;
        const win::WORD code = KeyCode(wParam, &known);
        if (!known || !b->Enabled())
            return win::DefWindowProc(hwnd, msg, wParam, lParam);
        // Key-up of a known key sends SB_ENDSCROLL, closing the sequence the key-down opened; the
        // position argument is 0 for keyboard codes.
        b->Send(msg == win::WM_KEYDOWN ? code : win::SB_ENDSCROLL, 0);
        return 0;
    }
    case win::SBM_SETPOS: {
        const int old = b->state.pos;
        b->state.pos = static_cast<int>(wParam);
        b->Clamp();
        // lParam is the redraw flag; the returned value is the position before the change.
        if (lParam && b->state.pos != old)
            win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return old;
    }
    case win::SBM_GETPOS:
        return b->state.pos;
    case win::SBM_SETRANGE:
    case win::SBM_SETRANGEREDRAW: {
        const int old = b->state.pos;
        b->state.min = static_cast<int>(wParam);
        b->state.max = static_cast<int>(lParam);
        b->Clamp();
        // Both range messages return the old position; only SBM_SETRANGEREDRAW repaints.
        if (msg == win::SBM_SETRANGEREDRAW)
            win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return old;
    }
    case win::SBM_GETRANGE:
        // Either pointer may be null, and only the non-null ones are filled.
        if (auto* min = reinterpret_cast<int*>(wParam))
            *min = b->state.min;
        if (auto* max = reinterpret_cast<int*>(lParam))
            *max = b->state.max;
        return 0;
    case win::SBM_ENABLE_ARROWS:
        b->arrows = static_cast<win::UINT>(wParam) & win::ESB_DISABLE_BOTH;
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return win::TRUE;
    case win::SBM_SETSCROLLINFO: {
        const auto* si = reinterpret_cast<const win::SCROLLINFO*>(lParam);
        // A null or wrongly sized structure changes nothing and returns 0.
        if (!si || si->cbSize != sizeof(win::SCROLLINFO))
            return 0;
        if (si->fMask & win::SIF_RANGE) {
            b->state.min = si->nMin;
            b->state.max = si->nMax;
        }
        if (si->fMask & win::SIF_PAGE)
            b->state.page = si->nPage;
        if (si->fMask & win::SIF_POS)
            b->state.pos = si->nPos;
        b->Clamp();
        if (wParam)
            win::InvalidateRect(hwnd, nullptr, win::FALSE);
        // Returns the position after Clamp, which may differ from the nPos passed in.
        return b->state.pos;
    }
    case win::SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<win::SCROLLINFO*>(lParam);
        if (!si || si->cbSize != sizeof(win::SCROLLINFO))
            return win::FALSE;
        if (si->fMask & win::SIF_RANGE) {
            si->nMin = b->state.min;
            si->nMax = b->state.max;
        }
        if (si->fMask & win::SIF_PAGE)
            si->nPage = b->state.page;
        if (si->fMask & win::SIF_POS)
            si->nPos = b->state.pos;
        if (si->fMask & win::SIF_TRACKPOS)
            si->nTrackPos = b->Tracker().Dragging() ? b->Tracker().TrackPos() : b->state.pos;
        return win::TRUE;
    }
    case win::SBM_GETSCROLLBARINFO: {
        auto* info = reinterpret_cast<win::SCROLLBARINFO*>(lParam);
        if (!info || info->cbSize != sizeof(win::SCROLLBARINFO))
            return win::FALSE;
        win::RECT client;
        win::GetClientRect(hwnd, &client);
        win::POINT origin { 0, 0 };
        win::ClientToScreen(hwnd, &origin);
        // The bar rectangle is the client area moved to screen coordinates.
        const win::RECT bar { origin.x, origin.y, origin.x + client.right, origin.y + client.bottom };
        win::ScrollState s = b->state;
        if (b->Tracker().Dragging())
            s.pos = b->Tracker().TrackPos();
        // While dragging, the thumb is reported as the pressed part.
        const win::ScrollPart pressed
            = b->Tracker().Dragging() ? win::ScrollPart::Thumb : b->Tracker().PressedPart();
        win::FillScrollBarInfo(win::LayoutScrollBar(bar, b->Vertical(), s, b->Enabled()), bar,
            win::IsWindowVisible(hwnd) != win::FALSE, b->Enabled(), b->arrows, pressed, info);
        return win::TRUE;
    }
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterScrollBarClass()
{
    win::WNDCLASS wc;
    // CS_DBLCLKS delivers fast second clicks as WM_LBUTTONDBLCLK, which the procedure treats as a
    // press; the redraw styles repaint the whole bar on resize.
    wc.style = win::CS_GLOBALCLASS | win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &ScrollBarProc;
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    wc.lpszClassName = "SCROLLBAR";
    win::RegisterClass(&wc);
}

} // namespace vcl
