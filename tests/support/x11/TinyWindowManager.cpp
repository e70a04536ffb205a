/*
 * A minimal X window manager for tests. The constructor opens the display, interns the state atoms
 * and claims substructure redirection on the root window; it throws when another client already
 * holds that redirection. A thread then polls for events every millisecond. It maps windows on
 * request, passes configure requests through, and both applies and records WM_CHANGE_STATE and
 * _NET_WM_STATE client messages as text lines. Tests can also iconify, maximize or restore a
 * window directly. Every use of the single Display connection, from the thread or from a test,
 * holds the one mutex.
 */
#include "tests/support/x11/TinyWindowManager.h"

#include "platform/rtl/Exceptions.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace testsupport {

namespace {

// The constructor resets this before claiming redirection and reads it after XSync, by which time
// any error for that request has passed through OnStartError.
std::atomic<bool> redirectRefused { false };

// Only BadAccess, meaning another client already holds redirection, is noted; every other error is
// ignored.
int OnStartError(Display*, XErrorEvent* e)
{
    if (e->error_code == BadAccess)
        redirectRefused = true;
    return 0;
}

} // namespace

struct TinyWindowManager::Impl {
    Display* dpy = nullptr;
    Window root = 0;
    Atom netWmState = 0, hidden = 0, maxVert = 0, maxHorz = 0, wmState = 0, changeState = 0;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::atomic<bool> stop { false };
    std::thread thread;

    // Returns an empty string for None or when the lookup fails, and frees the string Xlib
    // returns.
    std::string Name(Atom a)
    {
        if (a == None)
            return "";
        char* n = XGetAtomName(dpy, a);
        std::string s = n ? n : "";
        if (n)
            XFree(n);
        return s;
    }

    // Reads up to 64 entries; a missing property or a format other than 32 gives an empty list.
    // Xlib returns format-32 data as an array of long, hence the cast through long.
    std::vector<Atom> NetState(Window w)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> out;
        if (XGetWindowProperty(
                dpy, w, netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data)
                == Success
            && data) {
            if (format == 32)
                for (unsigned long i = 0; i < count; ++i)
                    out.push_back(static_cast<Atom>(reinterpret_cast<const long*>(data)[i]));
            XFree(data);
        }
        return out;
    }

    // A read-modify-write: nothing is written when the atom is already present on an add or absent
    // on a remove.
    void SetNetState(Window w, Atom atom, bool on)
    {
        auto list = NetState(w);
        const auto it = std::find(list.begin(), list.end(), atom);
        if (on && it == list.end())
            list.push_back(atom);
        else if (!on && it != list.end())
            list.erase(it);
        else
            return;
        XChangeProperty(dpy, w, netWmState, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
    }

    void SetWmState(Window w, long state)
    {
        // A WM_STATE property holds the state and an icon window, here None.
        const long value[2] = { state, None };
        XChangeProperty(
            dpy, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(value), 2);
    }

    void Iconify(Window w)
    {
        SetWmState(w, IconicState);
        SetNetState(w, hidden, true);
        XUnmapWindow(dpy, w);
    }

    void Normal(Window w)
    {
        SetNetState(w, hidden, false);
        SetWmState(w, NormalState);
        XMapWindow(dpy, w);
    }

    void Handle(XEvent& e)
    {
        switch (e.type) {
        case MapRequest:
            Normal(e.xmaprequest.window);
            break;
        // Every field is copied, but the request's value_mask limits the change to the fields the
        // client asked for.
        case ConfigureRequest: {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges c {};
            c.x = r.x;
            c.y = r.y;
            c.width = r.width;
            c.height = r.height;
            c.border_width = r.border_width;
            c.sibling = r.above;
            c.stack_mode = r.detail;
            XConfigureWindow(dpy, r.window, static_cast<unsigned>(r.value_mask), &c);
            break;
        }
        case ClientMessage: {
            const XClientMessageEvent& m = e.xclient;
            // Only IconicState acts; any other value is logged as "Normal" and changes nothing.
            if (m.message_type == changeState) {
                requests.push_back(
                    std::string("WM_CHANGE_STATE ") + (m.data.l[0] == IconicState ? "Iconic" : "Normal"));
                if (m.data.l[0] == IconicState)
                    Iconify(m.window);
            } else if (m.message_type == netWmState) {
                // 1 adds and 0 removes. Any other value is logged as "toggle", but only 2 toggles;
                // other values remove the atom, because action == 1 is false.
                const long action = m.data.l[0];
                std::string line = std::string("_NET_WM_STATE ")
                    + (action == 1        ? "add"
                            : action == 0 ? "remove"
                                          : "toggle");
                // The message carries up to two state atoms, in l[1] and l[2]; empty slots hold
                // None.
                for (int i = 1; i <= 2; ++i) {
                    const Atom a = static_cast<Atom>(m.data.l[i]);
                    if (a == None)
                        continue;
                    line += " " + Name(a);
                    const auto list = NetState(m.window);
                    const bool has = std::find(list.begin(), list.end(), a) != list.end();
                    SetNetState(m.window, a, action == 2 ? !has : action == 1);
                }
                requests.push_back(line);
            }
            break;
        }
        default:
            break;
        }
    }

    // Polls instead of blocking in XNextEvent, so the mutex is free between rounds and stop is
    // checked every millisecond. XFlush sends what the handlers queued.
    void Run()
    {
        while (!stop) {
            {
                std::lock_guard lock(mutex);
                while (XPending(dpy) > 0) {
                    XEvent e;
                    XNextEvent(dpy, &e);
                    Handle(e);
                }
                XFlush(dpy);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TinyWindowManager::TinyWindowManager(const std::string& displayName)
    : impl_(std::make_unique<Impl>())
{
    Impl& d = *impl_;
    d.dpy = XOpenDisplay(displayName.c_str());
    if (!d.dpy)
        throw rtl::Exception(
            "Cannot open the X display \"" + displayName + "\" for the test window manager.");
    d.root = DefaultRootWindow(d.dpy);
    d.netWmState = XInternAtom(d.dpy, "_NET_WM_STATE", False);
    d.hidden = XInternAtom(d.dpy, "_NET_WM_STATE_HIDDEN", False);
    d.maxVert = XInternAtom(d.dpy, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    d.maxHorz = XInternAtom(d.dpy, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    d.wmState = XInternAtom(d.dpy, "WM_STATE", False);
    d.changeState = XInternAtom(d.dpy, "WM_CHANGE_STATE", False);
    redirectRefused = false;
    auto* previous = XSetErrorHandler(OnStartError);
    XSelectInput(d.dpy, d.root, SubstructureRedirectMask | SubstructureNotifyMask);
    // XSync waits for the server, so a BadAccess has reached OnStartError before the previous
    // handler is restored.
    XSync(d.dpy, False);
    XSetErrorHandler(previous);
    if (redirectRefused) {
        XCloseDisplay(d.dpy);
        d.dpy = nullptr;
        throw rtl::Exception("Another window manager runs on \"" + displayName + "\".");
    }
    // d is the heap-allocated Impl, so the reference stays valid until the destructor joins the
    // thread.
    d.thread = std::thread([&d] { d.Run(); });
}

TinyWindowManager::~TinyWindowManager()
{
    // The thread is joined before the display is closed, so it never uses a closed connection.
    impl_->stop = true;
    if (impl_->thread.joinable())
        impl_->thread.join();
    if (impl_->dpy)
        XCloseDisplay(impl_->dpy);
}

std::vector<std::string> TinyWindowManager::Requests()
{
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void TinyWindowManager::Iconify(unsigned long xwindow)
{
    std::lock_guard lock(impl_->mutex);
    impl_->Iconify(xwindow);
    // XSync makes the change reach the server before the test continues.
    XSync(impl_->dpy, False);
}

void TinyWindowManager::Maximize(unsigned long xwindow, const win::RECT& r)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    XMoveResizeWindow(d.dpy, xwindow, r.left, r.top, static_cast<unsigned>(r.right - r.left),
        static_cast<unsigned>(r.bottom - r.top));
    d.SetNetState(xwindow, d.maxVert, true);
    d.SetNetState(xwindow, d.maxHorz, true);
    XSync(d.dpy, False);
}

void TinyWindowManager::Restore(unsigned long xwindow, const win::RECT& r)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    d.SetNetState(xwindow, d.maxVert, false);
    d.SetNetState(xwindow, d.maxHorz, false);
    // Normal clears the hidden state and maps the window, so restoring also undoes an Iconify.
    d.Normal(xwindow);
    XMoveResizeWindow(d.dpy, xwindow, r.left, r.top, static_cast<unsigned>(r.right - r.left),
        static_cast<unsigned>(r.bottom - r.top));
    XSync(d.dpy, False);
}

bool TinyWindowManager::IsMapped(unsigned long xwindow)
{
    std::lock_guard lock(impl_->mutex);
    XWindowAttributes a {};
    if (!XGetWindowAttributes(impl_->dpy, xwindow, &a))
        return false;
    // False when the attributes cannot be read; IsViewable also needs every ancestor to be mapped.
    return a.map_state == IsViewable;
}

} // namespace testsupport
