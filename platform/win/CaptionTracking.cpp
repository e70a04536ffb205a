/*
 * Runs the modeless part of DefWindowProc's frame: pressing a caption button, and moving or sizing
 * a window. One Tracking per thread lives in `current`, started by TrackCaptionButton or
 * StartSizeMove. Each start takes the mouse capture and installs thread-local mouse and keyboard
 * hooks. Hooked input goes to the tracking's Move, Release, Press and Key handlers and is
 * swallowed. Finish unhooks and releases the capture. On every input, Current first checks that
 * the window is alive and still holds the capture; otherwise it ends the tracking through Lost.
 * PressedCaptionButton and SizeMoveWindow let the painting and sizing code read the live state.
 */
#include "platform/win/CaptionTracking.h"

#include "platform/win/Caption.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace win::detail {

namespace {

constexpr int kKeyStep = 8; // pixels an arrow key moves or sizes by

WPARAM CommandOf(LRESULT button, bool restore)
{
    // With `restore`, both the minimise and maximise buttons send SC_RESTORE; any non-button hit
    // gives 0.
    switch (button) {
    case HTCLOSE:
        return SC_CLOSE;
    case HTMINBUTTON:
        return restore ? SC_RESTORE : SC_MINIMIZE;
    case HTMAXBUTTON:
        return restore ? SC_RESTORE : SC_MAXIMIZE;
    case HTHELP:
        return SC_CONTEXTHELP;
    default:
        return 0;
    }
}

// What a tracking does with the input it takes from the hooks; `Finished` ends it.
class Tracking {
public:
    explicit Tracking(HWND hwnd)
        : hwnd_(hwnd)
    {
    }
    virtual ~Tracking() { Unhook(); }

    HWND Window() const { return hwnd_; }
    bool Finished() const { return finished_; }

    void Hook()
    {
        // Both hooks are on the current thread only, so input for other threads never reaches the
        // tracking.
        mouse_ = SetWindowsHookEx(WH_MOUSE, &OnMouse, HINSTANCE(), GetCurrentThreadId());
        keyboard_ = SetWindowsHookEx(WH_KEYBOARD, &OnKey, HINSTANCE(), GetCurrentThreadId());
    }

protected:
    virtual void Move(POINT screen) = 0;
    virtual void Release(POINT screen) = 0;
    virtual void Press(POINT) { }
    virtual void Key(int) { }
    // The capture went elsewhere, or the window died.
    virtual void Lost() = 0;

    void Finish()
    {
        finished_ = true;
        Unhook();
        // The capture is released only if this window still has it, so a capture taken elsewhere
        // is left alone.
        if (GetCapture() == hwnd_)
            ReleaseCapture();
    }

private:
    void Unhook()
    {
        if (mouse_)
            UnhookWindowsHookEx(mouse_);
        if (keyboard_)
            UnhookWindowsHookEx(keyboard_);
        // Clearing the handles makes a second Unhook (from Finish and then the destructor) do
        // nothing.
        mouse_ = keyboard_ = HHOOK();
    }

    static LRESULT OnMouse(int code, WPARAM message, LPARAM lParam);
    static LRESULT OnKey(int code, WPARAM vk, LPARAM lParam);
    // Null when the tracking has ended without the input (which then goes on its way).
    static Tracking* Current();

public:
    // The capture went elsewhere: the tracking ends.
    void CaptureLost()
    {
        if (finished_)
            return;
        Lost();
        // Lost may not finish the tracking itself; Finish here makes sure the hooks and the
        // capture always go.
        if (!finished_)
            Finish();
    }

private:
    HWND hwnd_;
    HHOOK mouse_, keyboard_;
    bool finished_ = false;
};

// The tracking object outlives its own callbacks: a finished one is replaced by the next.
thread_local std::unique_ptr<Tracking> current;

Tracking* Tracking::Current()
{
    Tracking* t = current.get();
    if (!t || t->Finished())
        return nullptr;
    // A dead window or a capture that moved elsewhere ends the tracking on the spot. The input
    // then passes through as if no tracking ran.
    if (!IsWindow(t->hwnd_) || GetCapture() != t->hwnd_) {
        t->CaptureLost();
        return nullptr;
    }
    return t;
}

LRESULT Tracking::OnMouse(int code, WPARAM message, LPARAM lParam)
{
    const auto* mh = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    Tracking* t = mh ? Current() : nullptr;
    if (!t)
        return CallNextHookEx(HHOOK(), code, message, lParam);
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        t->Move(mh->pt);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        t->Release(mh->pt);
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        t->Press(mh->pt);
        break;
    default:
        break;
    }
    // Messages with no handler case, such as button-ups other than the left one, are swallowed as
    // well.
    return 1; // the window does not see the mouse while its frame has it
}

LRESULT Tracking::OnKey(int code, WPARAM vk, LPARAM lParam)
{
    Tracking* t = Current();
    if (!t)
        return CallNextHookEx(HHOOK(), code, vk, lParam);
    // Bit 31 of lParam is set for a key release, so only key-downs (and their repeats) reach Key;
    // all keys are swallowed.
    if (!(lParam & (LPARAM(1) << 31)))
        t->Key(static_cast<int>(vk));
    return 1;
}

void RedrawFrame(HWND hwnd)
{
    // wParam 1 asks for the whole frame; hidden or destroyed windows are skipped.
    if (IsWindow(hwnd) && IsWindowVisible(hwnd))
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

class ButtonTracking final : public Tracking {
public:
    ButtonTracking(HWND hwnd, LRESULT button)
        : Tracking(hwnd)
        , button_(button)
    {
    }
    // The button shows pushed only while the tracking runs and the pointer is over the button that
    // was pressed.
    LRESULT Shown() const { return !Finished() && on_ ? button_ : HTNOWHERE; }

protected:
    void Move(POINT screen) override
    {
        // The frame is repainted only when the pointer crosses onto or off the button.
        const bool on = DefHitTest(Window(), screen) == button_;
        if (on == on_)
            return;
        on_ = on;
        RedrawFrame(Window());
    }
    void Release(POINT screen) override
    {
        const HWND hwnd = Window();
        const bool on = DefHitTest(hwnd, screen) == button_;
        // Finish comes before the repaint, so Shown already reports HTNOWHERE and the button is
        // drawn raised. The command is sent only if the release lands on the button.
        Finish();
        RedrawFrame(hwnd);
        if (on)
            SendMessage(hwnd, WM_SYSCOMMAND, CommandOf(button_, IsZoomed(hwnd) || IsIconic(hwnd)),
                MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    }
    void Key(int vk) override
    {
        // Escape abandons the press without sending a command.
        if (vk == VK_ESCAPE)
            Lost();
    }
    void Lost() override
    {
        Finish();
        RedrawFrame(Window());
    }

private:
    LRESULT button_;
    // Starts true because tracking begins with the pointer pressed on the button.
    bool on_ = true;
};

class SizeMoveTracking final : public Tracking {
public:
    SizeMoveTracking(HWND hwnd, WPARAM edge, bool move, bool keyboard, POINT start)
        : Tracking(hwnd)
        , edge_(edge)
        , move_(move)
        , keyboard_(keyboard)
        , last_(start)
    {
        // The start rectangle in screen coordinates; every later step is computed from it and the
        // total offset.
        GetWindowRect(hwnd, &start_);
        rect_ = start_;
        MINMAXINFO mmi {};
        mmi.ptMaxSize = { GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED) };
        mmi.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        mmi.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // Only the track limits the window returned through WM_GETMINMAXINFO are kept; they bound
        // every size the drag produces.
        minSize_ = mmi.ptMinTrackSize;
        maxSize_ = mmi.ptMaxTrackSize;
    }
    void Enter() { SendMessage(Window(), WM_ENTERSIZEMOVE, 0, 0); }

protected:
    void Move(POINT screen) override
    {
        // In keyboard mode the mouse does not move the window, but a click (Press) ends the
        // tracking and keeps the new place.
        if (keyboard_)
            return;
        Drag(screen.x - last_.x, screen.y - last_.y);
        last_ = screen;
    }
    void Release(POINT) override { End(false); }
    void Press(POINT) override
    {
        if (keyboard_)
            End(false);
    }
    void Key(int vk) override
    {
        int dx = 0, dy = 0;
        switch (vk) {
        case VK_ESCAPE:
            End(true);
            return;
        case VK_RETURN:
            End(false);
            return;
        case VK_LEFT:
            dx = -kKeyStep;
            break;
        case VK_RIGHT:
            dx = kKeyStep;
            break;
        case VK_UP:
            dy = -kKeyStep;
            break;
        case VK_DOWN:
            dy = kKeyStep;
            break;
        default:
            return;
        }
        // Sizing from the keyboard: the first arrow picks the edge that follows.
        if (!move_ && edge_ == 0)
            edge_ = dx < 0 ? WMSZ_LEFT : dx > 0 ? WMSZ_RIGHT : dy < 0 ? WMSZ_TOP : WMSZ_BOTTOM;
        Drag(dx, dy);
    }
    void Lost() override { End(false); }

private:
    // The pointer (or an arrow key) moved by dx, dy since the last step.
    void Drag(int dx, int dy)
    {
        const HWND hwnd = Window();
        // offset_ is the total since the start, not a per-step delta. A size held at a limit
        // therefore recovers exactly when the pointer comes back.
        offset_.x += dx;
        offset_.y += dy;
        RECT r = start_;
        if (move_) {
            r = { start_.left + offset_.x, start_.top + offset_.y, start_.right + offset_.x,
                start_.bottom + offset_.y };
            SendMessage(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        } else {
            const bool left = edge_ == WMSZ_LEFT || edge_ == WMSZ_TOPLEFT || edge_ == WMSZ_BOTTOMLEFT;
            const bool right = edge_ == WMSZ_RIGHT || edge_ == WMSZ_TOPRIGHT || edge_ == WMSZ_BOTTOMRIGHT;
            const bool top = edge_ == WMSZ_TOP || edge_ == WMSZ_TOPLEFT || edge_ == WMSZ_TOPRIGHT;
            const bool bottom = edge_ == WMSZ_BOTTOM || edge_ == WMSZ_BOTTOMLEFT || edge_ == WMSZ_BOTTOMRIGHT;
            // The edge that moves stops where the size meets its limits; the other stays.
            auto clamp = [](LONG size, LONG lo, LONG hi) { return std::max(lo, std::min(size, hi)); };
            if (left)
                r.left = r.right - clamp(start_.right - start_.left - offset_.x, minSize_.x, maxSize_.x);
            if (right)
                r.right = r.left + clamp(start_.right - start_.left + offset_.x, minSize_.x, maxSize_.x);
            if (top)
                r.top = r.bottom - clamp(start_.bottom - start_.top - offset_.y, minSize_.y, maxSize_.y);
            if (bottom)
                r.bottom = r.top + clamp(start_.bottom - start_.top + offset_.y, minSize_.y, maxSize_.y);
            // The window may adjust `r` in WM_SIZING (and in WM_MOVING above) before it is placed.
            SendMessage(hwnd, WM_SIZING, edge_, reinterpret_cast<LPARAM>(&r));
        }
        // The window's handler may have destroyed it or ended the tracking while handling the
        // message.
        if (!IsWindow(hwnd) || Finished())
            return;
        Place(r);
    }
    void Place(const RECT& r)
    {
        // An unchanged rectangle causes no SetWindowPos.
        if (r.left == rect_.left && r.top == rect_.top && r.right == rect_.right && r.bottom == rect_.bottom)
            return;
        rect_ = r;
        // A child window (an MDI child) is placed in its parent's client coordinates.
        POINT at { r.left, r.top };
        if (GetWindowLong(Window(), GWL_STYLE) & WS_CHILD)
            ScreenToClient(GetParent(Window()), &at);
        // While moving, SWP_NOSIZE keeps the size, whatever WM_MOVING made of the rectangle's
        // extent.
        SetWindowPos(Window(), HWND(), at.x, at.y, r.right - r.left, r.bottom - r.top,
            SWP_NOZORDER | SWP_NOACTIVATE | (move_ ? SWP_NOSIZE : 0));
    }
    void End(bool cancel)
    {
        const HWND hwnd = Window();
        // Finish comes first, so the hooks and the capture are gone before the window hears
        // WM_EXITSIZEMOVE. A window destroyed meanwhile gets no exit message.
        Finish();
        if (!IsWindow(hwnd))
            return;
        if (cancel) {
            const bool moved = move_;
            move_ = false; // the start rectangle comes back whole
            Place(start_);
            move_ = moved;
        }
        SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
    }

    RECT start_ {}, rect_ {};
    POINT offset_ {};
    POINT minSize_ {}, maxSize_ {};
    // A WMSZ_ code, or 0 when moving or before the first arrow key in keyboard sizing.
    WPARAM edge_;
    bool move_;
    bool keyboard_;
    // The last pointer position seen; Move adds the difference to offset_.
    POINT last_;
};

} // namespace

LRESULT PressedCaptionButton(HWND hwnd)
{
    auto* t = dynamic_cast<ButtonTracking*>(current.get());
    // Only a button tracking on this same window reports a pressed button; this is the `pressed`
    // value for PaintCaption.
    return t && t->Window() == hwnd ? t->Shown() : HTNOWHERE;
}

HWND SizeMoveWindow()
{
    auto* t = dynamic_cast<SizeMoveTracking*>(current.get());
    return t && !t->Finished() ? t->Window() : HWND();
}

void CaptionCaptureLost(HWND hwnd)
{
    // Ends the tracking only when it belongs to `hwnd` and the capture really left that window.
    if (current && current->Window() == hwnd && GetCapture() != hwnd)
        current->CaptureLost();
}

bool TrackCaptionButton(HWND hwnd, LRESULT hit)
{
    // False for any hit that is not a caption button, so the caller handles it. True means the
    // press was consumed: a tracking already running, a disabled button, or a new tracking.
    if (hit != HTCLOSE && hit != HTMINBUTTON && hit != HTMAXBUTTON && hit != HTHELP)
        return false;
    if (current && !current->Finished())
        return true;
    const CaptionLayout c = LayoutCaption(hwnd);
    const bool enabled = hit == HTCLOSE ? c.closeEnabled
        : hit == HTMINBUTTON            ? c.minEnabled
        : hit == HTMAXBUTTON            ? c.maxEnabled
                                        : true;
    if (!enabled)
        return true;
    // The capture is taken before the hooks go in, because Current ends any tracking whose window
    // does not hold the capture. The repaint then shows the button pushed.
    current = std::make_unique<ButtonTracking>(hwnd, hit);
    SetCapture(hwnd);
    current->Hook();
    RedrawFrame(hwnd);
    return true;
}

void StartSizeMove(HWND hwnd, WPARAM command, POINT screen)
{
    if (current && !current->Finished())
        return;
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    // The low four bits are a WMSZ_ edge for mouse sizing or nonzero for mouse moving; 0 means the
    // command came from the keyboard.
    const bool move = (command & 0xFFF0) == SC_MOVE;
    const WPARAM how = command & 0x000F;
    const bool keyboard = how == 0;
    // A window without a sizing frame that answers a border code from its own WM_NCHITTEST
    // sizes by the mouse all the same; from the keyboard only a sizing frame sizes. Of the
    // child windows only MDI children move and size.
    const bool mdiChild = GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD;
    // Maximised and minimised windows, and child windows other than MDI children, are never
    // tracked.
    if (((style & WS_CHILD) && !mdiChild) || IsZoomed(hwnd) || IsIconic(hwnd)
        || (!move && keyboard && !(style & WS_THICKFRAME)))
        return;
    auto t = std::make_unique<SizeMoveTracking>(hwnd, move ? 0 : how, move, keyboard, screen);
    // A raw pointer is kept because `t` is emptied when ownership moves into `current`.
    SizeMoveTracking* raw = t.get();
    current = std::move(t);
    SetCapture(hwnd);
    raw->Hook();
    // WM_ENTERSIZEMOVE is sent only after the capture and hooks are in place.
    raw->Enter();
}

} // namespace win::detail
