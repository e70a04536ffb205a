/*
 * Runs middle-button auto-scrolling for a control. The constructor puts a round popup window with
 * a direction bitmap over the start point, starts a timer, captures the mouse on the control and
 * sets a direction cursor. The destructor undoes each of these. Every timer tick and mouse move
 * passes the cursor position to Track, which picks a direction and a speed from the offset to the
 * start point. Tick then scrolls the control on some ticks, more often at higher speed.
 * HandleMessage takes the control's messages while the mode runs and asks the control to end it on
 * clicks, Escape or lost capture.
 */
#include "lookandfeel/cxControlAutoScroll.h"

#include "lookandfeel/cxControlsInit.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/gdi/Regions.h"
#include "platform/vcl/Screen.h"
#include "platform/stdwin/StaticWindow.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <cstdlib>

namespace lookandfeel {

namespace {

// Pixel size of the drawn bitmap; the dot and arrow coordinates below are laid out for it.
constexpr int kAutoScrollBitmapSize = 28;
// Top speed Track returns. Tick scrolls every (13 - speed) ticks, so speed 12 scrolls on every
// tick and speed 1 on every twelfth.
constexpr int kAutoScrollMaxSpeed = 12;

// The program's bitmap of that name, or one drawn here: the directions the control can scroll
// in as arrows around a dot, framed by the ellipse the window is cut to.
win::HBITMAP MakeAutoScrollBitmap(const char* name, bool horizontal, bool vertical)
{
    // The loader is only asked when the name is registered. If loading fails, the bitmap is drawn
    // instead.
    if (!gdi::FindNamedBitmap(name).empty())
        if (const win::HBITMAP loaded = win::LoadBitmapA(win::HINSTANCE(), name))
            return loaded;
    const int n = kAutoScrollBitmapSize, c = n / 2;
    const win::HDC screen = win::GetDC(win::HWND());
    // Made compatible with the screen DC, since a new memory DC holds only a one-pixel monochrome
    // bitmap and would give a monochrome result.
    const win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, n, n);
    win::ReleaseDC(win::HWND(), screen);
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    const win::HGDIOBJ oldBitmap = win::SelectObject(dc, bitmap);
    const win::RECT all { 0, 0, n, n };
    win::FillRect(dc, &all, win::GetSysColorBrush(win::COLOR_WINDOW));
    const win::HBRUSH ink = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOWTEXT));
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, ink);
    // With the null pen, the dot and arrows are filled with the ink brush and get no outline.
    const win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
    // Centre dot: with n 28, c is 14 and the box runs from 12 to 17.
    win::Ellipse(dc, c - 2, c - 2, c + 3, c + 3);
    auto arrow = [dc](win::POINT a, win::POINT b, win::POINT tip) {
        const win::POINT pts[3] = { a, b, tip };
        win::Polygon(dc, pts, 3);
    };
    if (vertical) {
        // Up arrow: base on y 9 from c-4 to c+5, tip at y 4. The next line mirrors it downward at
        // n-9 and n-4.
        arrow({ c - 4, 9 }, { c + 5, 9 }, { c, 4 });
        arrow({ c - 4, n - 9 }, { c + 5, n - 9 }, { c, n - 4 });
    }
    if (horizontal) {
        // The same two arrows turned to point left and right.
        arrow({ 9, c - 4 }, { 9, c + 5 }, { 4, c });
        arrow({ n - 9, c - 4 }, { n - 9, c + 5 }, { n - 4, c });
    }
    // The same ellipse the constructor cuts the window to, so the frame falls on the window's
    // visible edge. The +1 is there because region right and bottom edges are exclusive.
    const win::HRGN ellipse = win::CreateEllipticRgn(0, 0, n + 1, n + 1);
    win::FrameRgn(dc, ellipse, win::GetSysColorBrush(win::COLOR_WINDOWFRAME), 1, 1);
    win::DeleteObject(ellipse);
    // The DC's original objects go back in before the brush and DC are deleted, because a GDI
    // object still selected into a DC should not be deleted.
    win::SelectObject(dc, oldPen);
    win::SelectObject(dc, oldBrush);
    win::DeleteObject(ink);
    win::SelectObject(dc, oldBitmap);
    win::DeleteDC(dc);
    // The caller owns the bitmap; the destructor deletes it.
    return bitmap;
}

} // namespace

TcxAutoScroller::TcxAutoScroller(TcxControl* control, const TPoint& start)
    : control_(control)
    , start_(start)
    , horizontal_(control->HScrollBarVisible())
    , vertical_(control->VScrollBarVisible())
    , savedCursor_(vcl::Screen()->Cursor())
{
    // Chooses by visible scroll bars; with neither visible, the vertical bitmap is used.
    const char* name = horizontal_ && vertical_ ? "CX_FULLSCROLLBITMAP"
        : horizontal_                         ? "CX_HORSCROLLBITMAP"
                                              : "CX_VERSCROLLBITMAP";
    bitmap_ = MakeAutoScrollBitmap(name, horizontal_, vertical_);
    win::BITMAP info {};
    win::GetObject(bitmap_, sizeof(info), &info);
    // The size is read from the bitmap actually obtained. A loaded bitmap of another size is still
    // centred, and it sets the dead zone in Track.
    size_ = { info.bmWidth, info.bmHeight };
    // Top-most tool popup owned by the control and centred on start. Start is in screen
    // coordinates, as Track compares it with GetCursorPos.
    window_ = win::CreateWindowEx(win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST, "STATIC", "",
        win::WS_POPUP | vcl::SS_BITMAP, start.x - size_.cx / 2, start.y - size_.cy / 2, size_.cx, size_.cy,
        control->Handle(), win::HMENU(), win::HINSTANCE(), nullptr);
    // If the window cannot be created, the mode still runs without it.
    if (window_) {
        win::SendMessage(window_, vcl::STM_SETIMAGE, vcl::IMAGE_BITMAP, static_cast<win::LPARAM>(bitmap_.raw()));
        // Once set, the region belongs to the system; TRUE redraws the window.
        win::SetWindowRgn(window_, win::CreateEllipticRgn(0, 0, size_.cx + 1, size_.cy + 1), win::TRUE);
        // Shown without activation, so the control keeps focus and still gets keys.
        win::SetWindowPos(window_, win::HWND_TOPMOST, 0, 0, 0, 0,
            win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
    }
    timer_ = vcl::MakeOwned<TcxTimer>(nullptr);
    timer_->SetInterval(cxAutoScrollInterval);
    // The lambda captures this; the destructor frees the timer first, so no tick can follow.
    timer_->SetOnTimer([this](rtl::TObject*) { Tick(); });
    timer_->SetEnabled(true);
    // With capture, mouse messages reach the control wherever the pointer goes.
    win::SetCapture(control->Handle());
    vcl::Screen()->SetCursor(static_cast<vcl::TCursor>(CursorId()));
}

TcxAutoScroller::~TcxAutoScroller()
{
    // The timer is freed before anything else, so Tick never sees a half-torn-down object.
    timer_.reset();
    if (window_)
        win::DestroyWindow(window_);
    if (bitmap_)
        win::DeleteObject(bitmap_);
    // Released only if the control still holds capture, not when another window already took it.
    if (control_->HandleAllocated() && win::GetCapture() == control_->WindowHandle())
        win::ReleaseCapture();
    vcl::Screen()->SetCursor(savedCursor_);
}

void TcxAutoScroller::Track(const win::POINT& p)
{
    const int dx = p.x - start_.x, dy = p.y - start_.y;
    const int halfW = size_.cx / 2, halfH = size_.cy / 2;
    // An axis whose bar is hidden has the whole screen as its dead zone.
    const bool outside = (horizontal_ && std::abs(dx) > halfW) || (vertical_ && std::abs(dy) > halfH);
    // Example with a 28-pixel bitmap (half 14) and both bars: pointer 40 right and 10 down is
    // outside. |dx| > |dy| gives right, and speed min((40-14)/5+1, 12) = 6.
    if (!outside) {
        direction_ = dirNone;
        speed_ = 0;
    } else if (horizontal_ && (std::abs(dx) > std::abs(dy) || !vertical_)) {
        direction_ = dx < 0 ? dirLeft : dirRight;
        // One step of speed for each 5 pixels beyond the dead zone. The cap of 12 is reached 55
        // pixels out.
        speed_ = std::min((std::abs(dx) - halfW) / 5 + 1, kAutoScrollMaxSpeed);
    } else {
        direction_ = dy < 0 ? dirUp : dirDown;
        speed_ = std::min((std::abs(dy) - halfH) / 5 + 1, kAutoScrollMaxSpeed);
    }
    // The cursor follows the new direction on every call.
    vcl::Screen()->SetCursor(static_cast<vcl::TCursor>(CursorId()));
}

// With no direction yet, the cursor shows which axes can scroll.
int TcxAutoScroller::CursorId() const
{
    switch (direction_) {
    case dirLeft:
        return crLeftScroll;
    case dirRight:
        return crRightScroll;
    case dirUp:
        return crUpScroll;
    case dirDown:
        return crDownScroll;
    default:
        return horizontal_ && vertical_ ? crFullScroll : horizontal_ ? crHorScroll : crVerScroll;
    }
}

// Fired by the timer every cxAutoScrollInterval milliseconds.
void TcxAutoScroller::Tick()
{
    win::POINT p {};
    win::GetCursorPos(&p);
    Track(p);
    ++counter_;
    // The counter runs on across direction changes. At speed 6 the divisor is 7, so the control
    // scrolls every 7th tick, every 140 ms.
    if (direction_ != dirNone && counter_ % (kAutoScrollMaxSpeed + 1 - speed_) == 0)
        control_->ScrollContent(direction_); // may end the mode and free this
}

// Returns true when the message is consumed here.
bool TcxAutoScroller::HandleMessage(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_MOUSEMOVE: {
        win::POINT p {};
        win::GetCursorPos(&p);
        // Any movement away from the start point is remembered for the middle-button release
        // below.
        if (p.x != start_.x || p.y != start_.y)
            moved_ = true;
        Track(p);
        return true;
    }
    // Swallowed, so a further middle press neither ends nor restarts the mode.
    case win::WM_MBUTTONDOWN:
        return true;
    // A press and release without moving leaves the mode running until a click, Escape or lost
    // capture. After movement, the release ends it.
    case win::WM_MBUTTONUP:
        if (moved_)
            control_->EndAutoScrolling();
        return true;
    // Any left or right button action ends the mode and is swallowed.
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
        control_->EndAutoScrolling();
        return true;
    case win::WM_KEYDOWN:
        if (m.WParam == win::VK_ESCAPE) {
            control_->EndAutoScrolling();
            return true;
        }
        // Keys other than Escape go on to the control.
        return false;
    case win::WM_CAPTURECHANGED:
        // Another window took the mouse: the mode cannot go on.
        if (win::HWND(static_cast<uintptr_t>(m.LParam)) != control_->WindowHandle())
            control_->EndAutoScrolling();
        // LParam is the window gaining capture. False lets default handling see the message too.
        return false;
    case win::WM_SETCURSOR:
        win::SetCursor(vcl::Screen()->Cursors(CursorId()));
        // A result of 1 tells the system the cursor has been set, so it does not put back the
        // class cursor.
        m.Result = 1;
        return true;
    default:
        return false;
    }
}

} // namespace lookandfeel
