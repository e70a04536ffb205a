#include "platform/display/x11/X11DisplayImpl.h"

#include "platform/display/x11/X11Keys.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace win::x11 {

namespace {

// A press outside every window of the program, seen under a menu's grab: the menu thread's
// mouse hooks get it as a press on no window, which is how a menu learns that it should close.
void HookOutsidePress(MouseButton button, POINT p)
{
    const UINT message = button == MouseButton::Left ? WM_LBUTTONDOWN
        : button == MouseButton::Right               ? WM_RBUTTONDOWN
                                                     : WM_MBUTTONDOWN;
    MOUSEHOOKSTRUCT info;
    info.pt = p;
    info.hwnd = HWND();
    info.wHitTestCode = static_cast<UINT>(HTNOWHERE);
    detail::CallHooks(WH_MOUSE, HC_ACTION, message, reinterpret_cast<LPARAM>(&info));
}

} // namespace

// What the layout makes of a key press: through the window's input method where there is
// one (any character, dead keys, compose), else from the key symbol.
std::string X11Display::Impl::TypedText(XKeyEvent& key, KeySym* keysym)
{
    Top* t = FindTopOf(key.window);
    if (t && t->ic) {
        std::string text(32, '\0');
        Status status = 0;
        int n = Xutf8LookupString(t->ic, &key, text.data(), static_cast<int>(text.size()), keysym, &status);
        if (status == XBufferOverflow && n > 0) {
            text.assign(static_cast<size_t>(n), '\0');
            n = Xutf8LookupString(t->ic, &key, text.data(), n, keysym, &status);
        }
        if (status != XLookupChars && status != XLookupBoth)
            n = 0;
        if (status != XLookupKeySym && status != XLookupBoth)
            *keysym = NoSymbol;
        text.resize(static_cast<size_t>(std::max(n, 0)));
        return text;
    }
    char buffer[32];
    const int n = XLookupString(&key, buffer, sizeof buffer, keysym, nullptr);
    if (n == 1 && static_cast<unsigned char>(buffer[0]) < 0x80)
        return std::string(1, buffer[0]);
    std::string text;
    if (const char32_t c = CharOfKeysym(static_cast<uint32_t>(*keysym)))
        rtl::AppendChar(text, c);
    return text;
}

void X11Display::Impl::ReadKeyboardLayout()
{
    int min = 0, max = 0, perCode = 0;
    XDisplayKeycodes(dpy, &min, &max);
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &perCode);
    if (!map)
        return;
    std::vector<uint32_t> syms(static_cast<size_t>(max - min + 1) * static_cast<size_t>(perCode));
    for (size_t i = 0; i < syms.size(); ++i)
        syms[i] = static_cast<uint32_t>(map[i]);
    XFree(map);
    ServerLayout layout = LayoutOfMapping(min, max, perCode, syms.data());
    placeVk = layout.placeVk;
    SetKeyboardLayout(std::move(layout.keys));
}

void X11Display::Impl::Key(XKeyEvent& key, bool filtered, std::vector<Action>& actions)
{
    KeyEventFacts facts;
    facts.down = key.type == KeyPress;
    facts.keycode = key.keycode;
    facts.baseKeysym = key.keycode ? static_cast<uint32_t>(XLookupKeysym(&key, 0)) : 0;
    facts.control = key.state & ControlMask;
    facts.filtered = filtered;
    facts.placeVk = key.keycode < placeVk.size() ? placeVk[key.keycode] : 0;
    KeySym keysym = NoSymbol;
    if (facts.down && !filtered) {
        facts.text = TypedText(key, &keysym);
    } else {
        char buffer[32];
        XLookupString(&key, buffer, sizeof buffer, &keysym, nullptr);
    }
    facts.keysym = static_cast<uint32_t>(keysym);
    for (const KeyStroke& k : KeyStrokesOf(facts))
        actions.push_back([k] {
            if (k.ch)
                InputKeyWithChar(k.vk, k.down, *k.ch, k.scan, k.extended);
            else
                InputKey(k.vk, k.down, k.scan, k.extended);
        });
}

void X11Display::Impl::Handle(XEvent& e, std::vector<Action>& actions)
{
    switch (e.type) {
    case Expose: {
        if (Top* t = FindTopOf(e.xexpose.window); t && e.xexpose.serial >= t->wholePushSerial) {
            const RECT lost { e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                e.xexpose.y + e.xexpose.height };
            t->shown.Subtract(lost);
            AddPending(*t, lost);
        }
        break;
    }
    case MotionNotify: {
        XEvent next;
        // Only the latest position matters.
        while (XCheckTypedEvent(dpy, MotionNotify, &next))
            e = next;
        const POINT p { e.xmotion.x_root, e.xmotion.y_root };
        actions.push_back([p] { InputMouseMove(p); });
        break;
    }
    case EnterNotify:
    case LeaveNotify: {
        if (e.xcrossing.mode != NotifyNormal)
            break;
        const POINT p { e.xcrossing.x_root, e.xcrossing.y_root };
        actions.push_back([p] { InputMouseMove(p); });
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        const bool down = e.type == ButtonPress;
        const POINT p { e.xbutton.x_root, e.xbutton.y_root };
        const unsigned b = e.xbutton.button;
        if (b == Button4 || b == Button5) {
            if (down)
                actions.push_back([p, b] { InputMouseWheel(b == Button4 ? 120 : -120, p); });
            break;
        }
        if (b > Button3)
            break;
        const MouseButton button = b == Button1 ? MouseButton::Left
            : b == Button2                      ? MouseButton::Middle
                                                : MouseButton::Right;
        actions.push_back([button, down, p] {
            InputMouseMove(p);
            InputMouseButton(button, down, p);
        });
        // Only a grab brings a press outside all our windows. The capture holder (a menu, a
        // drop-down list) gets it first; when it lets the capture go in answer, the click
        // has left the program and deactivates it.
        if (down && grabbed)
            outsidePress = !OverOurWindows(p.x, p.y);
        // Under the menus' grab a press outside our windows is reported to the root window.
        if (down && menuGrab && !FindTopOf(e.xbutton.window))
            if (const HWND menu = ShownMenu())
                actions.push_back([menu, button, p] {
                    RunOnWindowThread(menu, [button, p] { HookOutsidePress(button, p); });
                });
        break;
    }
    case KeyPress:
    case KeyRelease:
        Key(e.xkey, false, actions);
        break;
    case MappingNotify:
        XRefreshKeyboardMapping(&e.xmapping);
        if (e.xmapping.request == MappingKeyboard)
            ReadKeyboardLayout();
        break;
    case FocusIn: {
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab || e.xfocus.detail == NotifyPointer)
            break;
        Top* t = FindTopOf(e.xfocus.window);
        if (!t || t->popup)
            break;
        const HWND top = t->hwnd;
        focusTop = top;
        actions.push_back([top] {
            RunOnWindowThread(top, [top] {
                if (GetActiveWindow() != top && IsWindowVisible(top) && IsWindowEnabled(top))
                    SetActiveWindow(top);
            });
        });
        break;
    }
    case FocusOut: {
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab || e.xfocus.detail == NotifyInferior
            || e.xfocus.detail == NotifyPointer)
            break;
        Top* t = FindTopOf(e.xfocus.window);
        if (!t || t->popup)
            break;
        // Focus moving to another of our windows comes as its FocusIn; only a focus that
        // leaves the program deactivates.
        Window to = 0;
        int revert = 0;
        XGetInputFocus(dpy, &to, &revert);
        if (to != None && to != PointerRoot && FindTopOf(to))
            break;
        const HWND top = t->hwnd;
        if (focusTop == top)
            focusTop = HWND();
        actions.push_back([top] {
            RunOnWindowThread(top, [top] {
                if (GetActiveWindow() == top)
                    SetActiveWindow(HWND());
            });
        });
        break;
    }
    case ClientMessage: {
        if (e.xclient.message_type != atoms.wmProtocols)
            break;
        const Atom what = static_cast<Atom>(e.xclient.data.l[0]);
        if (what == atoms.netWmPing) {
            XEvent reply = e;
            reply.xclient.window = root;
            XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
        } else if (what == atoms.wmDeleteWindow) {
            if (Top* t = FindTopOf(e.xclient.window)) {
                const HWND top = t->hwnd;
                // As the caption's own close button does: the program may refuse it.
                actions.push_back([top] { PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0); });
            }
        }
        break;
    }
    case SelectionRequest:
        clipboard.Serve(e.xselectionrequest);
        break;
    case SelectionClear:
        clipboard.Cleared(e.xselectionclear);
        break;
    case PropertyNotify:
        if (e.xproperty.window == root && e.xproperty.atom == atoms.netWorkArea)
            actions.push_back([layout = Monitors()] { SetMonitors(layout); });
        else if (e.xproperty.atom == atoms.netWmState || e.xproperty.atom == atoms.wmState)
            if (Top* t = FindTopOf(e.xproperty.window); t && !t->popup && t->mapped)
                ReadWmState(*t, actions);
        break;
    case UnmapNotify:
        if (Top* t = FindTopOf(e.xunmap.window)) {
            if (t->unmapsPending > 0)
                --t->unmapsPending;
            else if (!t->popup && t->mapped)
                ReadWmState(*t, actions, Seen::Unmapped);
        }
        break;
    case MapNotify:
        if (Top* t = FindTopOf(e.xmap.window); t && !t->popup && t->mapped && t->iconic)
            ReadWmState(*t, actions, Seen::Mapped);
        break;
    case ConfigureNotify:
        if (e.xconfigure.window == root) {
            const SIZE size { e.xconfigure.width, e.xconfigure.height };
            const int bits = depth;
            actions.push_back([size, bits, layout = Monitors()] {
                InputDisplayChanged(size, bits);
                SetMonitors(layout);
            });
        } else if (Top* t = FindTopOf(e.xconfigure.window)) {
            // A window manager that maximizes or restores may configure before it says so:
            // the state goes first, so that the window system keeps the normal rectangle.
            if (!t->popup && t->mapped)
                ReadWmState(*t, actions);
            Configured(*t, e.xconfigure, actions);
        }
        break;
    case ReparentNotify:
        if (Top* t = FindTopOf(e.xreparent.window))
            t->parent = e.xreparent.parent;
        break;
    default:
        break;
    }
}

// The server (a window manager) moved or sized a window: the window system follows, unless
// this only confirms what we asked for.
void X11Display::Impl::Configured(Top& t, const XConfigureEvent& c, std::vector<Action>& actions)
{
    // Nobody but us places an override-redirect window, and a window that moves on every
    // frame (a slide, a drag image) has more requests in flight than we remember: its
    // notices are all echoes.
    if (t.popup)
        return;
    int x = c.x, y = c.y;
    if (!c.send_event && t.parent && t.parent != root) {
        // Relative to the window manager's frame: where is that on the screen?
        Window child = 0;
        XTranslateCoordinates(dpy, t.xid, root, 0, 0, &x, &y, &child);
    }
    const RECT got { x, y, x + c.width, y + c.height };
    auto same = [&](const RECT& r) {
        return r.left == got.left && r.top == got.top && r.right == got.right && r.bottom == got.bottom;
    };
    auto it = std::find_if(t.requested.begin(), t.requested.end(), same);
    if (it != t.requested.end()) {
        t.requested.erase(t.requested.begin(), it + 1);
        return;
    }
    // Someone else placed the window: what we asked before is over (a request that changed
    // nothing is never confirmed), so going back to such a geometry later is no echo of ours.
    t.requested.clear();
    if (t.iconic)
        return;
    const RECT was = t.state.rect;
    // A window the window system keeps empty is shown one pixel wide: that is no change.
    if (same(was) || was.right <= was.left || was.bottom <= was.top)
        return;
    t.state.rect = got;
    const HWND hwnd = t.hwnd;
    actions.push_back([hwnd, got] {
        RunOnWindowThread(hwnd, [hwnd, got] {
            SetWindowPos(hwnd, HWND(), got.left, got.top, got.right - got.left, got.bottom - got.top,
                SWP_NOZORDER | SWP_NOACTIVATE);
        });
    });
}

void X11Display::ProcessEvents()
{
    std::vector<Impl::Action> actions;
    Impl& d = *impl_;
    {
        std::lock_guard lock(d.mutex);
        uint64_t value;
        while (read(d.wakeFd, &value, sizeof value) > 0) { }
        // Take what arrived, but not forever: a flood of events still lets the queue run.
        for (int i = 0; i < 1000 && !d.lost && XPending(d.dpy) > 0; ++i) {
            XEvent e;
            XNextEvent(d.dpy, &e);
            // The input method takes the keys of a sequence (a dead key, compose) and gives the
            // result as a key event of its own; the keys still arrive, without characters.
            // The filter may rewrite the event it takes: the key is the one before it.
            const XEvent original = e;
            // The first key opens the input method and gives every window its context; the
            // key itself is then filtered as any later one.
            if ((e.type == KeyPress || e.type == KeyRelease) && d.imPending && d.OpenInputMethodNow())
                for (auto& entry : d.tops)
                    d.AttachInputContext(entry.second);
            if (d.im && XFilterEvent(&e, None)) {
                if (original.type == KeyPress) {
                    XKeyEvent key = original.xkey;
                    d.Key(key, true, actions);
                }
                continue;
            }
            d.Handle(e, actions);
        }
        XFlush(d.dpy);
        d.WakeIfQueued();
        // Without its server the program has nothing left to show or take input from: every
        // thread with a window ends its loop, as at a quit, and the program closes in order.
        if (d.lost && !std::exchange(d.lossHandled, true)) {
            std::vector<DWORD> threads;
            for (const auto& [key, t] : d.tops)
                if (std::find(threads.begin(), threads.end(), t.thread) == threads.end())
                    threads.push_back(t.thread);
            for (DWORD thread : threads)
                actions.push_back([thread] { PostThreadMessage(thread, WM_QUIT, 0, 0); });
        }
        if (d.deactivate) {
            const HWND top = d.deactivate;
            d.deactivate = HWND();
            actions.push_back([top] {
                RunOnWindowThread(top, [] {
                    if (GetActiveWindow())
                        SetActiveWindow(HWND());
                });
            });
        }
        for (auto& a : actions)
            d.ordered.push_back(std::move(a));
        // The thread already running them (this one, waiting inside an action, or another) runs
        // these too, after the ones before.
        if (d.running)
            return;
        d.running = true;
    }
    // An action that throws leaves the rest to the next thread that takes events.
    struct Running {
        Impl& d;
        bool done = false;
        ~Running()
        {
            if (done)
                return;
            std::lock_guard lock(d.mutex);
            d.running = false;
        }
    } running { d };
    // The window system is called without our lock: it may call back into the display.
    for (;;) {
        Impl::Action a;
        {
            std::lock_guard lock(d.mutex);
            if (d.ordered.empty()) {
                // In the same hold of the lock as the look: what another thread adds after it
                // is its own to run.
                d.running = false;
                running.done = true;
                return;
            }
            a = std::move(d.ordered.front());
            d.ordered.pop_front();
        }
        a();
    }
}

} // namespace win::x11
