/*
 * Keeps the system-wide capture, focus, active and foreground windows, and turns display input
 * into window messages. The display calls queue raw input on the thread that owns the capture, the
 * window under the point, or the focus. That thread's message loop then runs TakeInput, which
 * cooks each entry into a MSG (hit testing, double clicks, mouse activation, key flags) and runs
 * the mouse or keyboard hooks. It then delivers or drops the entry and advances the thread's key
 * state. The lock is released around every SendMessage and hook, so windows and queue entries are
 * checked again after each one.
 */
#include "platform/win/Input.h"

#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace win {

using namespace detail;

namespace {

DWORD Me()
{
    return GetCurrentThreadId();
}

// Declared ahead because SetFocus and SetActiveWindow both activate through it.
void Activate(HWND hwnd, WORD how);

} // namespace

// ---------------------------------------------------------------- capture

HWND SetCapture(HWND hwnd)
{
    // Only a window of the calling thread can take the capture; a dead handle and another thread's
    // window fail with different errors.
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread:
        return Fail<HWND>(ERROR_ACCESS_DENIED);
    case Access::Ok:
        break;
    }
    HWND old;
    {
        Lock lock;
        old = Sys().capture;
        // The swap happens under the lock; the backend and the old holder are told after the lock
        // is released, since the old window's handler may call back in.
        Sys().capture = hwnd;
    }
    // Setting the same window again tells nobody.
    if (old != hwnd)
        if (DisplayBackend* b = GetDisplayBackend())
            b->CaptureChanged(hwnd);
    // The old holder gets the new one in lParam, unless it was destroyed in the meantime.
    if (old && old != hwnd && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd.raw()));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old;
    {
        Lock lock;
        old = Sys().capture;
        Window* w = Find(old);
        // A capture held by another thread's window is left in place, yet the call still reports
        // success.
        if (w && w->thread != Me())
            return TRUE;
        Sys().capture = HWND();
    }
    if (old)
        if (DisplayBackend* b = GetDisplayBackend())
            b->CaptureChanged(HWND());
    // lParam 0 tells the old holder that nobody holds the capture now.
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    Lock lock;
    Window* w = Find(Sys().capture);
    // The capture is system-wide, but a thread sees it only while one of its own windows holds it;
    // otherwise this returns null.
    return w && w->thread == Me() ? Sys().capture : HWND();
}

// ---------------------------------------------------------------- focus and activation

HWND SetFocus(HWND hwnd)
{
    // A null window just clears the focus: WM_KILLFOCUS goes out with no successor, and the old
    // focus is returned whichever thread owns it.
    if (!hwnd) {
        HWND old;
        {
            Lock lock;
            old = Sys().focus;
            Sys().focus = HWND();
        }
        if (old && IsWindow(old))
            SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread:
        return Fail<HWND>(ERROR_ACCESS_DENIED);
    case Access::Ok:
        break;
    }
    HWND root;
    {
        Lock lock;
        root = RootOf(hwnd);
    }
    // Focusing a window whose root is not active activates the root first. The activation handlers
    // may destroy the target, and the call then returns null.
    if (GetActiveWindow() != root) {
        Activate(root, WA_ACTIVE);
        if (!IsWindow(hwnd))
            return HWND();
    }
    HWND old;
    {
        Lock lock;
        old = Sys().focus;
        // Focusing the current focus sends nothing.
        if (old == hwnd)
            return old;
        // The new focus is set before the old one hears of it, so that a handler that moves the
        // focus again starts from the new state instead of looping.
        Sys().focus = hwnd;
    }
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.raw()), 0);
    {
        Lock lock;
        if (Sys().focus != hwnd || !Find(hwnd)) // moved on (or gone) meanwhile
            return old;
    }
    // WM_SETFOCUS carries the previous focus as it was read before WM_KILLFOCUS went out.
    SendMessage(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.raw()), 0);
    return old;
}

HWND GetFocus()
{
    Lock lock;
    Window* w = Find(Sys().focus);
    // Like the capture, the focus is visible only to the thread that owns the focused window.
    return w && w->thread == Me() ? Sys().focus : HWND();
}

namespace {

// Tells each top-level window of the calling thread, except `except`, whether the application
// became active. The list is built under the lock and the messages are sent after it is released,
// skipping windows destroyed on the way.
void SendActivateApp(bool active, HWND except = HWND())
{
    std::vector<HWND> list;
    {
        Lock lock;
        for (HWND h : TopLevels())
            if (Window* w = Find(h); w && w->thread == Me() && h != except)
                list.push_back(h);
    }
    for (HWND h : list)
        if (IsWindow(h))
            SendMessage(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Clears the active window, and the foreground if it was the same window, before any message goes
// out. It then sends WM_NCACTIVATE FALSE and WM_ACTIVATE WA_INACTIVE with no successor, sends
// WM_ACTIVATEAPP FALSE to the thread's top-level windows, and last drops the focus.
void Deactivate()
{
    HWND old;
    {
        Lock lock;
        old = Sys().active;
        Sys().active = HWND();
        if (Sys().foreground == old)
            Sys().foreground = HWND();
    }
    if (!old || !IsWindow(old))
        return;
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    // Each send may destroy the window, so the window is checked again before the next message.
    if (IsWindow(old))
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(old))), 0);
    SendActivateApp(false);
    HWND focus;
    {
        Lock lock;
        focus = Sys().focus;
    }
    // Dropping the focus sends WM_KILLFOCUS to the window that had it.
    if (focus)
        SetFocus(HWND());
}

// Makes hwnd the active and foreground window. The old window is deactivated first, with hwnd in
// lParam. hwnd is then raised if something of its band stands in front of it. WM_ACTIVATEAPP TRUE
// follows when no live window was active. Then come WM_NCACTIVATE and WM_ACTIVATE with `how`, and
// a focus outside hwnd is dropped.
void Activate(HWND hwnd, WORD how)
{
    HWND old;
    {
        Lock lock;
        old = Sys().active;
        // Activating the active window again sends nothing and leaves the focus as it is.
        if (old == hwnd)
            return;
        Sys().active = hwnd;
        Sys().foreground = hwnd;
    }
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(old))
            SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(old))),
                static_cast<LPARAM>(hwnd.raw()));
    }
    if (!IsWindow(hwnd))
        return;
    bool onTop = false;
    {
        Lock lock;
        // Already in front of every window of its band (owned windows of its own aside)?
        Window* w = Find(hwnd);
        onTop = true;
        for (HWND h : TopLevels()) {
            if (h == hwnd)
                break;
            Window* o = Find(h);
            // A topmost window does not count against a window that is not topmost, since it could
            // never pass it.
            if (!o || ((o->exStyle & WS_EX_TOPMOST) && !(w->exStyle & WS_EX_TOPMOST)))
                continue;
            bool ownedByIt = false;
            // Walks the owner chain. For example, a dialog owned by hwnd that sits above it leaves
            // onTop true, so hwnd is not raised over its own dialog.
            for (Window* c = o; c && c->owner; c = Find(c->owner))
                if (c->owner == hwnd)
                    ownedByIt = true;
            if (!ownedByIt)
                onTop = false;
        }
    }
    if (!onTop)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // WM_ACTIVATEAPP TRUE goes out only when no live window was active before.
    if (!old || !IsWindow(old))
        SendActivateApp(true);
    // A handler of the earlier messages may have destroyed hwnd or activated another window; in
    // that case activation stops here.
    if (!IsWindow(hwnd) || GetActiveWindow() != hwnd)
        return;
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(how, static_cast<WORD>(IsIconic(hwnd))),
            static_cast<LPARAM>(old.raw()));
    // A focus left in another top-level window does not survive its deactivation.
    HWND focus;
    {
        Lock lock;
        focus = Sys().focus;
        if (focus && (focus == hwnd || IsDescendantLocked(hwnd, focus)))
            return;
    }
    if (focus)
        SetFocus(HWND());
}

} // namespace

HWND SetActiveWindow(HWND hwnd)
{
    // A null window deactivates, and the call returns the active window as this thread saw it.
    if (!hwnd) {
        HWND old = GetActiveWindow();
        Deactivate();
        return old;
    }
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread:
        return Fail<HWND>(ERROR_ACCESS_DENIED);
    case Access::Ok:
        break;
    }
    HWND root, old;
    {
        Lock lock;
        // The activation goes to the root of hwnd, not to hwnd itself.
        root = RootOf(hwnd);
        old = Sys().active;
    }
    Activate(root, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    Lock lock;
    Window* w = Find(Sys().active);
    return w && w->thread == Me() ? Sys().active : HWND();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // A window of another thread only becomes the foreground; a window of the calling thread is
    // also activated.
    if (Check(hwnd) == Access::Dead)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    if (Check(hwnd) == Access::Ok)
        SetActiveWindow(hwnd);
    Lock lock;
    // The foreground is recorded as the root, after any activation.
    Sys().foreground = RootOf(hwnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    Lock lock;
    // Unlike the active window and the focus, the foreground is reported to every thread.
    return Find(Sys().foreground) ? Sys().foreground : HWND();
}

namespace detail {

// Chooses what to activate when hwnd goes away: its owner if that is usable, otherwise the first
// usable top-level window in z order that is not a tool window. When there is neither, the thread
// is deactivated.
void ActivateOtherWindow(HWND hwnd)
{
    HWND next;
    {
        Lock lock;
        Window* w = Find(hwnd);
        // A candidate must be another live window of this thread that is not being destroyed. It
        // must be visible, enabled and activatable, and not owned by hwnd directly or further up
        // its owner chain.
        auto usable = [&](HWND h) {
            Window* c = Find(h);
            if (!c || h == hwnd || c->thread != Me() || c->destroying)
                return false;
            if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) || (c->exStyle & WS_EX_NOACTIVATE))
                return false;
            for (Window* o = c; o; o = Find(o->owner))
                if (o->owner == hwnd)
                    return false;
            return true;
        };
        if (w && w->owner && usable(w->owner))
            next = w->owner;
        else
            for (HWND h : TopLevels())
                if (usable(h)) {
                    Window* c = Find(h);
                    // Tool windows are skipped only in the z-order search; an owner that is a tool
                    // window can still be chosen.
                    if (c->exStyle & WS_EX_TOOLWINDOW)
                        continue;
                    next = h;
                    break;
                }
    }
    if (next)
        Activate(next, WA_ACTIVE);
    else
        Deactivate();
}

// Clears each piece of shared input state that names hwnd, so that no stale handle is handed back
// later, then drops the window's caret and menus. It takes no lock of its own.
void OnWindowDestroyed(HWND hwnd)
{
    System& s = Sys();
    if (s.focus == hwnd)
        s.focus = HWND();
    if (s.active == hwnd)
        s.active = HWND();
    if (s.capture == hwnd)
        s.capture = HWND();
    if (s.foreground == hwnd)
        s.foreground = HWND();
    if (s.tracking.hwnd == hwnd)
        s.tracking = {};
    if (s.lastClick.hwnd == hwnd)
        s.lastClick = {};
    if (s.lastMouseWindow == hwnd)
        s.lastMouseWindow = HWND();
    DestroyCaretOf(hwnd);
    ForgetMenusOf(hwnd);
}

// Empties every thread's queued raw input and forgets which thread had the keys last; the
// per-thread key states are kept.
void ResetInput()
{
    for (auto& [id, q] : Sys().queues)
        q->input.clear();
    Sys().keyThread = 0;
}

} // namespace detail

// ---------------------------------------------------------------- key state

SHORT GetKeyState(int vk)
{
    // A virtual key outside 0 to 255 reads as up and untoggled.
    if (vk < 0 || vk > 255)
        return 0;
    auto q = CurrentQueue();
    Lock lock;
    const BYTE k = q->keys[static_cast<size_t>(vk)];
    // In the stored byte the high bit means down and the low bit means toggled. A byte of 0x81
    // gives 0xFF81, a negative value because the key is down, and 0x01 gives just 1.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 1));
}

BOOL GetKeyboardState(BYTE* state256)
{
    if (!state256)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    auto q = CurrentQueue();
    Lock lock;
    // Copies the thread's view of the keys, which changes only as the thread takes input, not as
    // the display sends it.
    std::memcpy(state256, q->keys.data(), 256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state256)
{
    if (!state256)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    auto q = CurrentQueue();
    Lock lock;
    // Replaces the thread's key state; later input is applied on top of it.
    std::memcpy(q->keys.data(), state256, 256);
    return TRUE;
}

// ---------------------------------------------------------------- hit testing

namespace detail {

namespace {

// Finds the deepest window at pt within hwnd. hwnd must be visible and hold pt in its screen rect
// and shape. Its children are tried in order only when pt lies in hwnd's enabled client area, and
// the first child hit that is not transparent wins. Otherwise hwnd's own hit-test code is used.
Hit HitWindow(HWND hwnd, POINT pt)
{
    std::vector<HWND> children;
    bool inClient = false;
    DWORD thread;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w || !(w->style & WS_VISIBLE))
            return {};
        const RECT r = ScreenRect(hwnd);
        if (!PtInRect(&r, pt))
            return {};
        if (w->shape) {
            // The shape is tested in coordinates relative to the window's top-left corner.
            if (!ShapeContains(*w, pt.x - r.left, pt.y - r.top))
                return {};
        }
        const POINT o = ClientOrigin(hwnd);
        const RECT client { o.x, o.y, o.x + (w->client.right - w->client.left),
            o.y + (w->client.bottom - w->client.top) };
        // A disabled window never passes the point to its children, so the hit test goes to the
        // disabled window itself.
        inClient = !(w->style & WS_DISABLED) && PtInRect(&client, pt);
        if (inClient)
            children = w->children;
        thread = w->thread;
    }
    for (HWND c : children) {
        {
            Lock lock;
            Window* cw = Find(c);
            // A disabled child is skipped entirely, so the point falls through to later siblings
            // or to hwnd.
            if (!cw || (cw->style & WS_DISABLED))
                continue;
        }
        Hit h = HitWindow(c, pt);
        if (h.hwnd && h.code != HTTRANSPARENT)
            return h;
    }
    // WM_NCHITTEST is sent only to the calling thread's own windows; a window of another thread is
    // hit-tested by DefHitTest with no message.
    const LRESULT code = thread == Me() ? SendMessage(hwnd, WM_NCHITTEST, 0, PointToLParam(pt.x, pt.y))
                                        : DefHitTest(hwnd, pt);
    return { hwnd, code };
}

} // namespace

// Tries the top-level windows in z order, and the first hit that is not transparent wins. When
// only transparent hits were found, the last of them comes back as HTNOWHERE, which says that a
// window is there but takes no input.
Hit HitTestPoint(POINT pt)
{
    std::vector<HWND> tops;
    {
        Lock lock;
        tops = TopLevels();
    }
    Hit last;
    for (HWND h : tops) {
        Hit hit = HitWindow(h, pt);
        if (hit.hwnd && hit.code != HTTRANSPARENT)
            return hit;
        if (hit.hwnd)
            last = hit;
    }
    return last.hwnd ? Hit { last.hwnd, HTNOWHERE } : Hit {};
}

} // namespace detail

HWND WindowFromPoint(POINT screenPoint)
{
    // May return a window whose hit was HTNOWHERE.
    return HitTestPoint(screenPoint).hwnd;
}

// ---------------------------------------------------------------- input from the display

namespace {

// Keys that always carry the extended flag, even when the caller did not set it.
bool IsExtendedKey(int vk)
{
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_APPS:
    case VK_LWIN:
    case VK_RWIN:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_NUMLOCK:
        return true;
    default:
        return false;
    }
}

// The queue that gets input for a point (mouse) or the keyboard; lock held.
std::shared_ptr<ThreadQueue> QueueForMouse(POINT pt)
{
    System& s = Sys();
    // The capture takes all mouse input, wherever the point is.
    if (Window* c = Find(s.capture))
        return QueueOf(c->thread);
    // Otherwise the first visible top-level window whose screen rect holds the point wins. Shapes
    // and WM_NCHITTEST are not consulted here; they are consulted only when the thread cooks the
    // input.
    for (HWND h : TopLevels()) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        const RECT screen = ScreenRect(h);
        if (PtInRect(&screen, pt))
            return QueueOf(w->thread);
    }
    // With nothing under the point, the input goes to the active window's thread, or nowhere.
    if (Window* a = Find(s.active))
        return QueueOf(a->thread);
    return nullptr;
}

// Keys go to the thread of the focus, then of the active window; with neither there is no queue.
std::shared_ptr<ThreadQueue> QueueForKeys()
{
    System& s = Sys();
    if (Window* f = Find(s.focus))
        return QueueOf(f->thread);
    if (Window* a = Find(s.active))
        return QueueOf(a->thread);
    return nullptr;
}

// Stamps the input with a time and a serial number. The serial is how TakeInput finds an entry
// again after the lock was released and the queue may have shifted.
void Queue(const std::shared_ptr<ThreadQueue>& q, RawInput in)
{
    // Input that no thread can take is dropped.
    if (!q)
        return;
    in.time = GetTickCount();
    // The counter is shared by every queue and protected by the lock the callers hold.
    static uint64_t serial = 0; // lock held
    in.serial = ++serial;
    // Consecutive moves collapse into the last one.
    if (in.kind == RawKind::MouseMove && !q->input.empty() && q->input.back().kind == RawKind::MouseMove
        && !q->input.back().cooked)
        q->input.back() = in;
    else
        q->input.push_back(in);
    Wake(*q);
}

int ButtonVk(int button)
{
    // 0 is left and 1 is right; any other value counts as the middle button.
    return button == 0 ? VK_LBUTTON : button == 1 ? VK_RBUTTON : VK_MBUTTON;
}

} // namespace

void InputMouseMove(POINT screen)
{
    // The cursor position changes at once, before the owning thread takes the input.
    SetCursorPos(screen.x, screen.y);
    Lock lock;
    RawInput in;
    in.kind = RawKind::MouseMove;
    in.pt = screen;
    Queue(QueueForMouse(screen), in);
}

void InputMouseButton(MouseButton button, bool down, POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    const int b = static_cast<int>(button);
    // The asynchronous state changes at once; the thread's key state changes only when the thread
    // takes the input (Consume).
    SetAsyncKeyDown(ButtonVk(b), down);
    Lock lock;
    RawInput in;
    in.kind = down ? RawKind::ButtonDown : RawKind::ButtonUp;
    in.pt = screen;
    in.button = b;
    Queue(QueueForMouse(screen), in);
}

void InputMouseWheel(int delta, POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    Lock lock;
    RawInput in;
    in.kind = RawKind::Wheel;
    in.pt = screen;
    in.wheel = delta;
    // The wheel goes to the keyboard's thread when there is one, and to the thread under the point
    // otherwise.
    auto q = QueueForKeys();
    Queue(q ? q : QueueForMouse(screen), in);
}

namespace {

void QueueKey(int vk, bool down, UINT scan, bool extended, std::optional<char32_t> ch)
{
    // Virtual key 0 and values beyond 255 are ignored.
    if (vk <= 0 || vk > 255)
        return;
    SetAsyncKeyDown(vk, down);
    Lock lock;
    RawInput in;
    in.kind = down ? RawKind::KeyDown : RawKind::KeyUp;
    in.vk = vk;
    // A scan code of 0 is derived from the virtual key.
    in.scan = scan ? scan : MapVirtualKey(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
    in.extended = extended || IsExtendedKey(vk);
    // A character of 0 from InputKeyWithChar still counts as decided by the layout, unlike any key
    // from InputKey.
    in.layoutChar = ch.has_value();
    in.ch = ch.value_or(0);
    // With no window to take it the key still reaches the state of the thread that had the
    // keys last: its next window gets them as they are.
    auto q = QueueForKeys();
    if (q)
        Sys().keyThread = q->thread;
    else if (Sys().keyThread)
        q = QueueOf(Sys().keyThread);
    Queue(q, in);
}

} // namespace

void InputKey(int vk, bool down, UINT scan, bool extended)
{
    QueueKey(vk, down, scan, extended, std::nullopt);
}

void InputKeyWithChar(int vk, bool down, char32_t ch, UINT scan, bool extended)
{
    // Beyond Unicode or a surrogate: no character at all rather than a broken one.
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        ch = 0;
    QueueKey(vk, down, scan, extended, ch);
}

// ---------------------------------------------------------------- turning input into messages

namespace {

// Builds the MK_ flags from the down bits: the three buttons, shift and control.
WPARAM MouseKeys(const std::array<BYTE, 256>& keys)
{
    WPARAM k = 0;
    if (keys[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    return k;
}

// The key state as it will be once this input is taken.
std::array<BYTE, 256> KeysAfter(const ThreadQueue& q, const RawInput& in)
{
    std::array<BYTE, 256> keys = q.keys;
    // The toggle flips only on a transition from up to down. Starting from 0x00, a press gives
    // 0x81, a repeated press stays 0x81, a release gives 0x01 and the next press gives 0x80.
    auto set = [&](int vk, bool down) {
        BYTE& k = keys[static_cast<size_t>(vk)];
        if (down && !(k & 0x80))
            k ^= 1;
        k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
    };
    switch (in.kind) {
    case RawKind::ButtonDown:
    case RawKind::ButtonUp:
        set(ButtonVk(in.button), in.kind == RawKind::ButtonDown);
        break;
    case RawKind::KeyDown:
    case RawKind::KeyUp: {
        const bool down = in.kind == RawKind::KeyDown;
        set(in.vk, down);
        // The left and right shift, control and alt keys also move the generic key.
        if (in.vk == VK_LSHIFT || in.vk == VK_RSHIFT)
            set(VK_SHIFT, down);
        if (in.vk == VK_LCONTROL || in.vk == VK_RCONTROL)
            set(VK_CONTROL, down);
        if (in.vk == VK_LMENU || in.vk == VK_RMENU)
            set(VK_MENU, down);
        break;
    }
    default:
        break;
    }
    return keys;
}

void PostLeave(HWND hwnd, bool nonClient)
{
    PostMessage(hwnd, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Mouse leave tracking ends when the pointer is no longer over the tracked part.
void CheckLeave(HWND target, LRESULT hit)
{
    // The tracking is copied and cleared under the lock, and the leave message is posted after the
    // lock is released. Tracking is one-shot, so it ends at the first leave.
    MouseTracking t;
    {
        Lock lock;
        t = Sys().tracking;
        if (!t.hwnd)
            return;
        const bool nonClient = t.flags & TME_NONCLIENT;
        // Client tracking stays over only on HTCLIENT of the tracked window, and non-client
        // tracking only on other codes of that window. Under TME_NONCLIENT, moving into the client
        // area posts WM_NCMOUSELEAVE.
        const bool over = target == t.hwnd && (nonClient ? hit != HTCLIENT : hit == HTCLIENT);
        if (over)
            return;
        Sys().tracking = {};
    }
    PostLeave(t.hwnd, t.flags & TME_NONCLIENT);
}

UINT ButtonMessage(int button, bool down)
{
    static const UINT downs[] = { WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN };
    static const UINT ups[] = { WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP };
    // The button must be 0, 1 or 2, since it indexes the tables.
    return down ? downs[button] : ups[button];
}

bool IsDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

// Sets in.msg; may send WM_NCHITTEST, WM_MOUSEACTIVATE and WM_SETCURSOR and activate a window.
void CookMouse(ThreadQueue& q, RawInput& in)
{
    // The input is marked cooked first, so even input that gets eaten is not cooked again.
    in.cooked = true;
    std::array<BYTE, 256> keys;
    HWND capture;
    {
        Lock lock;
        // The key state is taken as it will be after this input, so a button-down already reports
        // its own button in wParam.
        keys = KeysAfter(q, in);
        Window* c = Find(Sys().capture);
        // The capture counts only when a window of this queue's thread holds it.
        capture = c && c->thread == q.thread ? Sys().capture : HWND();
    }
    MSG& m = in.msg;
    m.time = in.time;
    m.pt = in.pt;
    if (in.kind == RawKind::Wheel) {
        // The wheel goes to the focus, then to the capture, then to the window under the point,
        // and is eaten when there is none.
        HWND target = GetFocus();
        if (!target)
            target = capture ? capture : HitTestPoint(in.pt).hwnd;
        if (!target) {
            in.eaten = true;
            return;
        }
        m.hwnd = target;
        m.message = WM_MOUSEWHEEL;
        m.wParam
            = MAKEWPARAM(static_cast<WORD>(MouseKeys(keys)), static_cast<WORD>(static_cast<SHORT>(in.wheel)));
        m.lParam = PointToLParam(in.pt.x, in.pt.y);
        in.hit = HTCLIENT;
        return;
    }
    HWND target;
    LRESULT hit;
    if (capture) {
        target = capture;
        // Under capture there is no hit test: every mouse message is a client message of the
        // capture window.
        hit = HTCLIENT;
    } else {
        const Hit h = HitTestPoint(in.pt);
        target = h.hwnd;
        hit = h.code;
    }
    // The leave check runs on every mouse input, even on input that is then eaten.
    CheckLeave(target, hit);
    if (!target || hit == HTNOWHERE) {
        in.eaten = true;
        return;
    }
    UINT msg = in.kind == RawKind::MouseMove ? WM_MOUSEMOVE
                                             : ButtonMessage(in.button, in.kind == RawKind::ButtonDown);
    if (hit == HTERROR) {
        if (IsDown(msg))
            SendMessage(target, WM_SETCURSOR, static_cast<WPARAM>(target.raw()),
                MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(HTERROR)), static_cast<WORD>(msg)));
        // Not delivered, but the thread's mouse hooks still see it (a bar closes its open menu
        // on a click anywhere): TakeInput drops it after them.
        if (!HasHooks(WH_MOUSE)) {
            in.eaten = true;
            return;
        }
        m.hwnd = target;
        // The non-client message is the client message shifted back by the distance between the
        // two ranges, so WM_LBUTTONDOWN becomes WM_NCLBUTTONDOWN.
        m.message = msg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        m.wParam = static_cast<WPARAM>(HTERROR);
        m.lParam = PointToLParam(in.pt.x, in.pt.y);
        in.hit = HTERROR;
        return;
    }
    // Double clicks: the same button twice on the same window, soon and near enough.
    if (IsDown(msg)) {
        Lock lock;
        ClickState& last = Sys().lastClick;
        Window* w = Find(target);
        const bool client = hit == HTCLIENT;
        const bool classWants = w && w->cls && (w->cls->style & CS_DBLCLKS);
        // With a double-click time of 500 and SM_CXDOUBLECLK of 4, a second left click 300 ms
        // later and 2 pixels to the right counts (2 <= 4/2). A click 3 pixels away does not.
        const bool again = last.hwnd == target && last.message == msg
            && in.time - last.time <= GetDoubleClickTime()
            && std::abs(in.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
            && std::abs(in.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Non-client double clicks happen for every class; client double clicks need CS_DBLCLKS.
        if (again && (!client || classWants)) {
            msg += 2; // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK
            // Forgetting the pair makes a third click start a new pair instead of making another
            // double click.
            last = {};
        } else {
            // A click that matched, but whose class does not want double clicks, is remembered as
            // a fresh first click.
            last = { target, msg, in.time, in.pt };
        }
    }
    // Activation by the mouse.
    if (!capture
        && (IsDown(msg) || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)) {
        HWND root;
        bool activatable;
        {
            Lock lock;
            root = RootOf(target);
            Window* r = Find(root);
            // A root with WS_EX_NOACTIVATE or WS_DISABLED is still asked through WM_MOUSEACTIVATE
            // but is never activated.
            activatable = r && !(r->exStyle & WS_EX_NOACTIVATE) && !(r->style & WS_DISABLED);
        }
        // Only a click on a window whose root is not already active asks about activation.
        if (root && root != GetActiveWindow()) {
            const LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(root.raw()),
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
            // A reply of 0 activates just as MA_ACTIVATE does; MA_NOACTIVATE delivers the click
            // without activating.
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) && activatable && IsWindow(root))
                Activate(root, WA_CLICKACTIVE);
            // The ...ANDEAT replies, or a target destroyed by the handlers, drop the click after
            // any activation.
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT || !IsWindow(target)) {
                in.eaten = true;
                return;
            }
        }
    }
    // Under capture the cursor is not set through WM_SETCURSOR.
    if (!capture && IsWindow(target))
        SendMessage(target, WM_SETCURSOR, static_cast<WPARAM>(target.raw()),
            MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
    if (!IsWindow(target)) {
        in.eaten = true;
        return;
    }
    m.hwnd = target;
    in.hit = hit;
    // Client messages carry the MK_ flags and client coordinates; non-client messages carry the
    // hit code and screen coordinates.
    if (hit == HTCLIENT) {
        POINT c = in.pt;
        ScreenToClient(target, &c);
        m.message = msg;
        m.wParam = MouseKeys(keys);
        m.lParam = PointToLParam(c.x, c.y);
    } else {
        m.message = msg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = PointToLParam(in.pt.x, in.pt.y);
    }
}

// Where a key taken now goes: the focus, or the active window when nothing has the focus.
HWND KeyTarget()
{
    const HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

void CookKey(ThreadQueue& q, RawInput& in)
{
    in.cooked = true;
    // The focus alone decides whether a key is a system key; KeyTarget decides where the key goes.
    HWND focus = GetFocus();
    HWND target = KeyTarget();
    if (!target) {
        in.eaten = true;
        return;
    }
    bool wasDown, alt, ctrl;
    {
        Lock lock;
        // The previous-state bit comes from the state before this key, while alt and control come
        // from the state after it.
        wasDown = q.keys[static_cast<size_t>(in.vk)] & 0x80;
        const auto keys = KeysAfter(q, in);
        alt = keys[VK_MENU] & 0x80;
        ctrl = keys[VK_CONTROL] & 0x80;
    }
    const bool down = in.kind == RawKind::KeyDown;
    // Alt with Ctrl held (AltGr) is no menu key.
    const bool sys = (alt && !ctrl) || in.vk == VK_F10 || (in.vk == VK_MENU && !ctrl) || !focus;
    MSG& m = in.msg;
    m.hwnd = target;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = static_cast<WPARAM>(in.vk);
    // lParam holds a repeat count of 1, the scan code's low byte in bits 16 to 23, extended in bit
    // 24, context in 29, previous state in 30 and transition in 31. Releasing a plain key with
    // scan 0x20 gives 0xC0200001.
    DWORD data = 1 | ((in.scan & 0xFF) << 16);
    if (in.extended)
        data |= 1u << 24;
    if (alt && !ctrl)
        data |= 1u << 29;
    if (!down || wasDown)
        data |= 1u << 30;
    if (!down)
        data |= 1u << 31;
    // The value goes through int32_t, so bit 31 sign-extends into a negative LPARAM.
    m.lParam = static_cast<LPARAM>(static_cast<int32_t>(data));
    m.time = in.time;
    // A key carries the last mouse position the thread took.
    m.pt = q.lastPos;
}

void Consume(ThreadQueue& q, const RawInput& in)
{
    // lock held: the thread's key state follows the input it takes.
    q.keys = KeysAfter(q, in);
    q.lastTime = in.time;
    // Keys leave the thread's last mouse position alone.
    if (in.kind != RawKind::KeyDown && in.kind != RawKind::KeyUp)
        q.lastPos = in.pt;
}

bool IsMouse(RawKind k)
{
    // The wheel counts as mouse input.
    return k != RawKind::KeyDown && k != RawKind::KeyUp;
}

// Marks the queued input while its hooks run (see RawInput::hooking).
class HookingMark {
public:
    // The mark is found by serial because the entry's index may shift while the hooks run. If the
    // entry is gone by the time of the destructor, clearing simply matches nothing.
    HookingMark(ThreadQueue& q, uint64_t serial)
        : q_(q)
        , serial_(serial)
    {
        Set(true);
    }
    ~HookingMark() { Set(false); }
    HookingMark(const HookingMark&) = delete;
    HookingMark& operator=(const HookingMark&) = delete;

private:
    void Set(bool on)
    {
        Lock lock;
        for (RawInput& r : q_.input)
            if (r.serial == serial_)
                r.hooking = on;
    }
    ThreadQueue& q_;
    uint64_t serial_;
};

} // namespace

namespace detail {

// Scans the thread's raw input from the front for the first entry that cooks into a message
// matching the filter, runs its hooks and returns it. With PM_REMOVE the entry leaves the queue
// and the key state advances. Eaten, swallowed and blocked entries are dropped together with their
// key state. The scan restarts from the front whenever hooks may have changed the queue.
bool TakeInput(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, UINT remove)
{
    for (size_t index = 0;; ++index) {
        RawInput in;
        {
            Lock lock;
            if (index >= q.input.size())
                return false;
            in = q.input[index];
        }
        if (in.hooking) {
            // Its hooks started this loop (a menu's command opened a dialog): a loop that would
            // take it drops it instead, with its key state, so that it reaches no window, here or
            // once the hooks return. A peek leaves it.
            Lock lock;
            if ((remove & PM_REMOVE) && index < q.input.size()
                && MatchesFilter(in.msg.hwnd, in.msg.message, filter, min, max)) {
                Consume(q, q.input[index]);
                q.input.erase(q.input.begin() + static_cast<long>(index));
                // Decrementing keeps the scan at the same slot. At 0 the index wraps, and the
                // loop's increment brings it back to 0.
                --index;
            }
            continue;
        }
        // A key goes to the focus of the moment it is taken, not of the moment a peek first
        // looked at it: a dialog opened since has the keys typed ahead of it.
        if (in.cooked && !in.eaten && !IsMouse(in.kind) && in.msg.hwnd != KeyTarget())
            in.cooked = false;
        if (!in.cooked) {
            if (IsMouse(in.kind))
                CookMouse(q, in);
            else
                CookKey(q, in);
            Lock lock;
            // Handlers run while cooking may have emptied the queue.
            if (index >= q.input.size())
                return false;
            // The cooked message is stored, so a later take reuses a peek's work unless the entry
            // is a key whose target has changed.
            q.input[index] = in;
        }
        if (in.eaten) {
            Lock lock;
            if (index < q.input.size()) {
                Consume(q, q.input[index]);
                q.input.erase(q.input.begin() + static_cast<long>(index));
            }
            // The entry was removed, so the next iteration looks at the same slot again.
            --index;
            continue;
        }
        // A click on a disabled window goes no further than the hooks unless one sends it
        // elsewhere; whatever the loop's filter, so that it does not stay queued.
        bool blocked = IsMouse(in.kind) && in.hit == HTERROR;
        {
            Lock lock;
            // Entries for dead windows and entries outside the filter stay queued for another
            // loop.
            if (!Find(in.msg.hwnd) || (!blocked && !MatchesFilter(in.msg.hwnd, in.msg.message, filter, min, max)))
                continue;
        }
        // A peek without PM_REMOVE runs the hooks with HC_NOREMOVE; the same input meets them
        // again with HC_ACTION when it is taken.
        const int code = (remove & PM_REMOVE) ? HC_ACTION : HC_NOREMOVE;
        LRESULT swallow = 0;
        MSG m = in.msg;
        if (IsMouse(in.kind) && HasHooks(WH_MOUSE)) {
            const HookingMark hooking(q, in.serial);
            MOUSEHOOKSTRUCT mh;
            mh.pt = in.pt;
            mh.hwnd = m.hwnd;
            // The hook gets a pointer to this structure and may rewrite the window, the point or
            // the hit code in it.
            mh.wHitTestCode = static_cast<UINT>(in.hit);
            swallow = CallHooks(WH_MOUSE, code, m.message, reinterpret_cast<LPARAM>(&mh));
            // A hook may send the message elsewhere: another window, point or hit-test code.
            if (!swallow
                && (mh.hwnd != m.hwnd || mh.pt != in.pt || mh.wHitTestCode != static_cast<UINT>(in.hit))
                && m.message != WM_MOUSEWHEEL) {
                // If a hook turns a client WM_LBUTTONDOWN into HTCAPTION, clientMsg stays
                // WM_LBUTTONDOWN and the message becomes WM_NCLBUTTONDOWN, with HTCAPTION and the
                // screen point.
                const LRESULT hit = static_cast<LRESULT>(static_cast<int>(mh.wHitTestCode));
                const bool wasClient = in.hit == HTCLIENT;
                // clientMsg is the client form of the message, whichever form it had.
                UINT clientMsg = wasClient ? m.message : m.message + (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
                if (hit == HTERROR || !IsWindow(mh.hwnd)) {
                    // A rewrite to HTERROR or to a window that no longer exists drops the input.
                    swallow = 1;
                } else if (hit == HTCLIENT) {
                    POINT c = mh.pt;
                    ScreenToClient(mh.hwnd, &c);
                    m.message = clientMsg;
                    m.lParam = PointToLParam(c.x, c.y);
                    // A former non-client message had the hit code in wParam, so the MK_ flags are
                    // rebuilt.
                    if (!wasClient) {
                        Lock lock;
                        m.wParam = MouseKeys(KeysAfter(q, in));
                    }
                } else {
                    m.message = clientMsg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
                    m.wParam = static_cast<WPARAM>(hit);
                    m.lParam = PointToLParam(mh.pt.x, mh.pt.y);
                }
                m.hwnd = mh.hwnd;
                m.pt = mh.pt;
                // A hook that redirects a click on a disabled window lets it through.
                blocked = false;
            }
        } else if (!IsMouse(in.kind) && HasHooks(WH_KEYBOARD)) {
            const HookingMark hooking(q, in.serial);
            // The keyboard hook gets the virtual key and the key flags, just as the message
            // carries them.
            swallow = CallHooks(WH_KEYBOARD, code, m.wParam, m.lParam);
        }
        Lock lock;
        // Find the same input again: hooks may have taken input themselves.
        auto it = std::find_if(
            q.input.begin(), q.input.end(), [&](const RawInput& r) { return r.serial == in.serial; });
        if (it == q.input.end()) {
            // A hook's own loop took it: it is not delivered twice.
            index = static_cast<size_t>(-1);
            continue;
        }
        if (!IsMouse(in.kind)) {
            // A key for a focus inside a window that a modal dialog or a message box disabled runs
            // nothing there: it goes no further than the hooks.
            const Window* root = Find(RootOf(m.hwnd));
            blocked = root && (root->style & WS_DISABLED);
        }
        if (in.hit == HTERROR && !blocked && !swallow
            && !MatchesFilter(m.hwnd, m.message, filter, min, max)) {
            // Sent elsewhere by a hook, but not what this loop takes: it waits as that message.
            it->msg = m;
            // The hit code is recovered from the message: a non-client message carries it in
            // wParam, and a client message means HTCLIENT.
            it->hit = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK
                ? static_cast<LRESULT>(m.wParam)
                : HTCLIENT;
            index = static_cast<size_t>(-1);
            continue;
        }
        // A swallowed or blocked entry still advances the key state, so a swallowed key-down
        // leaves the key down for the thread.
        if (swallow || blocked) {
            Consume(q, *it);
            q.input.erase(it);
            index = static_cast<size_t>(-1);
            continue;
        }
        // A peek leaves the entry, cooked, in place.
        if (remove & PM_REMOVE) {
            Consume(q, *it);
            q.input.erase(it);
            // Only until the next message is taken: TranslateMessage follows the Get.
            q.keyChar = KeyChar { in.kind == RawKind::KeyDown && in.layoutChar, m, in.ch };
            // The message's own time and point.
            q.lastTime = m.time;
            q.lastPos = m.pt;
        }
        *out = m;
        return true;
    }
}

} // namespace detail

// ---------------------------------------------------------------- mouse tracking, drag detection

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme)
{
    if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    // A query reports the tracking whichever window or thread set it.
    if (tme->dwFlags & TME_QUERY) {
        Lock lock;
        const MouseTracking& t = Sys().tracking;
        tme->hwndTrack = t.hwnd;
        tme->dwFlags = t.hwnd ? t.flags : 0;
        return TRUE;
    }
    // A window of another thread counts as invalid here.
    if (Check(tme->hwndTrack) != Access::Ok)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    if (tme->dwFlags & TME_CANCEL) {
        Lock lock;
        MouseTracking& t = Sys().tracking;
        if (t.hwnd == tme->hwndTrack) {
            // Cancelling removes only the named kinds: canceling TME_LEAVE out of
            // TME_LEAVE|TME_HOVER keeps the hover tracking.
            t.flags &= ~(tme->dwFlags & (TME_LEAVE | TME_HOVER));
            if (!(t.flags & (TME_LEAVE | TME_HOVER)))
                t = {};
        }
        return TRUE;
    }
    if (!(tme->dwFlags & TME_LEAVE))
        return TRUE;
    // Already outside: the leave message comes at once.
    POINT pt;
    // The position is read once; a move after this point is handled by CheckLeave.
    GetCursorPos(&pt);
    const Hit h = HitTestPoint(pt);
    const bool nonClient = tme->dwFlags & TME_NONCLIENT;
    const bool over = h.hwnd == tme->hwndTrack && (nonClient ? h.code != HTCLIENT : h.code == HTCLIENT);
    if (!over) {
        // When the pointer is already outside, the leave message is posted at once and nothing is
        // tracked.
        PostLeave(tme->hwndTrack, nonClient);
        return TRUE;
    }
    Lock lock;
    // There is one tracking for the whole system, and it replaces whatever was tracked before.
    Sys().tracking = { tme->hwndTrack, tme->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT) };
    return TRUE;
}

// Captures the mouse and takes only mouse and keyboard messages. It returns TRUE when the pointer
// leaves the SM_CXDRAG by SM_CYDRAG box around the screen point pt. It returns FALSE on a left
// button up, Escape, loss of the capture or WM_QUIT.
BOOL DragDetect(HWND hwnd, POINT pt)
{
    if (Check(hwnd) != Access::Ok)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
    // The right and bottom edges are exclusive. With dx of 4 and pt.x of 100, x from 96 to 104
    // stays inside, and 105 starts a drag.
    const RECT area { pt.x - dx, pt.y - dy, pt.x + dx + 1, pt.y + dy + 1 };
    SetCapture(hwnd);
    BOOL result = FALSE;
    for (;;) {
        MSG m;
        // Taken messages are used up here and never dispatched.
        if (!PeekMessage(&m, HWND(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)
            && !PeekMessage(&m, HWND(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            // Someone else took the capture, so there is no drag.
            if (GetCapture() != hwnd)
                break;
            // Sleeps until input or a sent message arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_INPUT | QS_SENDMESSAGE);
            continue;
        }
        if (m.message == WM_QUIT) {
            // The filters do not keep it out; the application's own loop still gets it.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE))
            break;
        if (m.message == WM_MOUSEMOVE) {
            // The move is in client coordinates of its window, so it is turned into a screen point
            // to match pt.
            POINT p { GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam) };
            ClientToScreen(m.hwnd, &p);
            if (!PtInRect(&area, p)) {
                result = TRUE;
                break;
            }
        }
    }
    // The capture is released only if this window still holds it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return result;
}

} // namespace win
