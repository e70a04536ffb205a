#include "platform/display/x11/X11Display.h"

#include "platform/display/x11/X11Icon.h"
#include "platform/display/x11/X11Keys.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/Cursor.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#ifdef TAV_HAVE_XINERAMA
#include <X11/extensions/Xinerama.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>

namespace win::x11 {

namespace {

// Xlib reports protocol errors through one process-wide handler. A window the window manager
// destroyed or a restack it refused is not worth ending the program for: the error is noted,
// and the calls that must know (attaching shared memory) look at it.
std::atomic<int> lastXError { 0 };

int OnXError(Display*, XErrorEvent* e)
{
    lastXError = e->error_code;
    return 0;
}

struct AtomNames {
    Atom wmProtocols, wmDeleteWindow, netWmPing, motifHints, netWmState, netWmStateAbove, netWmName, utf8,
        netWmOpacity, netWorkArea, clipboard, targets, text, selectionProperty, incr, netWmWindowType,
        typeNormal, typeUtility, typeDialog, netWmStateHidden, netWmStateMaxVert, netWmStateMaxHorz, wmState,
        netWmIcon, netWmPid, wmClientMachine;
};

// WM_STATE, set by the window manager on each window it manages.
constexpr long kWmStateNormal = 1;
constexpr long kWmStateIconic = 3;
// The longest a window's presented pixels wait for its thread to finish a paint cycle.
constexpr std::chrono::milliseconds kLongestBatch { 50 };
// How long a window manager may take to carry out a state change we asked of it.
constexpr std::chrono::milliseconds kWmAnswerTime { 1000 };

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifDecorationsFlag = 1L << 1;

bool IsPopup(const TopLevelState& s)
{
    // A pop-up (menu, hint, drop-down list, shadow) has no caption and belongs to the program's
    // own stacking: the window manager must not move, decorate or focus it.
    if (!(s.style & WS_POPUP) || (s.style & WS_CAPTION) == WS_CAPTION)
        return false;
    if ((s.exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) || (s.classStyle & (CS_DROPSHADOW | CS_SAVEBITS)))
        return true;
    // A bare layered window of another window (the strips of a menu's shadow) is drawn beside
    // its owner, not managed as a window of its own.
    return (s.exStyle & WS_EX_LAYERED) && s.owner && !(s.style & (WS_THICKFRAME | WS_SYSMENU));
}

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

RECT Clip(RECT r, int width, int height)
{
    r.left = std::max(r.left, LONG { 0 });
    r.top = std::max(r.top, LONG { 0 });
    r.right = std::min(r.right, static_cast<LONG>(width));
    r.bottom = std::min(r.bottom, static_cast<LONG>(height));
    return r;
}

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

unsigned int CursorGlyph(uintptr_t shape)
{
    switch (shape) {
    case IDC_IBEAM:
        return XC_xterm;
    case IDC_WAIT:
    case IDC_APPSTARTING:
        return XC_watch;
    case IDC_CROSS:
        return XC_crosshair;
    case IDC_UPARROW:
        return XC_center_ptr;
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
        return XC_sizing;
    case IDC_SIZEWE:
        return XC_sb_h_double_arrow;
    case IDC_SIZENS:
        return XC_sb_v_double_arrow;
    case IDC_SIZEALL:
        return XC_fleur;
    case IDC_NO:
        return XC_X_cursor;
    case IDC_HAND:
        return XC_hand2;
    case IDC_HELP:
        return XC_question_arrow;
    default:
        return XC_left_ptr;
    }
}

std::string Latin1ToUtf8(const unsigned char* data, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsUtf8LocaleName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

// The local input method only (no input method server): dead keys and compose sequences from a
// compose table, characters of any layout as UTF-8. The table is a UTF-8 locale's even where the
// program runs in the C locale, whose table knows Latin-1 only and composes some sequences
// wrongly: the locale is switched while the method opens (it keeps the table it opened with)
// and switched back at once. This happens once, as the display opens at start-up.
XIM OpenInputMethod(Display* dpy)
{
    const char* current = setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    bool switched = false;
    if (!IsUtf8LocaleName(saved))
        switched = setlocale(LC_CTYPE, "C.UTF-8") || setlocale(LC_CTYPE, "en_US.UTF-8");
    XIM im = nullptr;
    if (XSupportsLocale() && XSetLocaleModifiers("@im=none"))
        im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    if (switched)
        setlocale(LC_CTYPE, saved.c_str());
    return im;
}

} // namespace

struct X11Display::Impl {
    struct Top {
        HWND hwnd;
        DWORD thread = 0; // the window's thread: the one that flushes its pixels
        Window xid = 0;
        TopLevelState state;
        std::optional<gdi::Region> shape;
        bool popup = false;
        bool mapped = false;
        bool menu = false; // marked as a menu: grabs the pointer while mapped
        bool above = false;
        // The window manager's state as we last asked for it or learnt it.
        bool iconic = false;
        bool zoomed = false;
        // The window system's minimized and maximized styles as last seen: only their changes
        // become requests, so a window system still catching up with the window manager does
        // not ask it back.
        bool styleIconic = false;
        bool styleZoomed = false;
        // Until then, what the window manager says against our last request is older than it.
        std::chrono::steady_clock::time_point iconicAsked, zoomedAsked;
        int unmapsPending = 0; // our own unmaps whose UnmapNotify is still to come
        Window parent = 0; // the root, or the window manager's frame
        std::deque<RECT> requested; // geometries asked of the server and not yet confirmed
        std::shared_ptr<gdi::Surface> pixels;
        // Presented but not yet pushed: a paint cycle presents piece by piece, and the pieces go
        // to the server together once the window's thread has nothing left to do.
        gdi::Region pending;
        std::chrono::steady_clock::time_point pendingSince;
        // A normal window is mapped once its first paint cycle is over, with its pixels, so
        // that no frame shows it unpainted.
        bool mapWanted = false;
        // The request number of the last push of the whole window: exposures the server made
        // before it are already covered.
        unsigned long wholePushSerial = 0;
        XImage* shmImage = nullptr;
        bool shmBusy = false; // the server may still be reading the segment
        XShmSegmentInfo shm {};
        XIC ic = nullptr; // the input method's context: the window's typed characters
        // Per-pixel alpha: through a window of the ARGB visual where a compositor runs; else
        // blended here over what the screen showed beneath the window when it was mapped.
        bool argb = false;
        std::unique_ptr<gdi::Surface> background;
    };

    Display* dpy = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    Visual* argbVisual = nullptr; // 32-bit true colour with alpha; null where the server has none
    Colormap argbColormap = 0;
    GC argbGc = nullptr;
    Atom compositorSelection = None; // _NET_WM_CM_Sn: owned while a compositor runs
    Window helper = 0; // owns the clipboard and receives its conversions
    XIM im = nullptr; // the local input method: dead keys and compose sequences
    bool useShm = false;
    int epollFd = -1;
    int wakeFd = -1;
    AtomNames atoms {};

    mutable std::recursive_mutex mutex;
    std::map<uintptr_t, Top> tops;
    std::map<Window, HWND> byXid;
    std::vector<HWND> stack; // the top-level windows front to back, as last restacked
    std::map<uintptr_t, Cursor> cursors; // by IDC shape
    Cursor blank = 0;
    Cursor current = 0;
    std::optional<std::string> clipboardText; // while we own CLIPBOARD
    HWND capture;
    bool grabbed = false; // the pointer and keyboard, for the capture
    bool menuGrab = false; // the pointer alone, for the shown menus
    bool menuGrabTried = false; // since a menu was last shown: a failed grab is not asked again
    HWND focusTop; // the top-level window holding the X focus as we last saw it
    bool outsidePress = false; // a grabbed press outside our windows, not yet answered
    HWND deactivate; // a top-level window whose thread is to deactivate the program

    using Action = std::function<void()>;
    // What the server's events ask of the window system, in the order the events came. Any
    // thread that waits in a message loop takes events (a worker waiting for a synchronised call
    // too), and an action may wait for another thread, which takes events meanwhile: one thread
    // at a time runs them, or keys typed in a burst reach the queue out of order.
    std::deque<Action> ordered;
    bool running = false; // a thread runs the ordered actions

    ~Impl()
    {
        if (dpy) {
            for (auto& [key, top] : tops)
                DestroyX(top);
            for (auto& [shape, c] : cursors)
                XFreeCursor(dpy, c);
            if (blank)
                XFreeCursor(dpy, blank);
            if (helper)
                XDestroyWindow(dpy, helper);
            if (im)
                XCloseIM(im);
            if (gc)
                XFreeGC(dpy, gc);
            if (argbGc)
                XFreeGC(dpy, argbGc);
            if (argbColormap)
                XFreeColormap(dpy, argbColormap);
            if (colormap)
                XFreeColormap(dpy, colormap);
            XCloseDisplay(dpy);
        }
        if (epollFd >= 0)
            close(epollFd);
        if (wakeFd >= 0)
            close(wakeFd);
    }

    Top* FindTop(HWND hwnd)
    {
        auto it = tops.find(hwnd.raw());
        return it == tops.end() ? nullptr : &it->second;
    }

    Top* FindTopOf(Window xid)
    {
        auto it = byXid.find(xid);
        return it == byXid.end() ? nullptr : FindTop(it->second);
    }

    // Events that Xlib read into its own queue while we waited for a reply never make the
    // connection readable again: wake the loop so that it takes them.
    void WakeIfQueued()
    {
        if (XQLength(dpy) > 0) {
            const uint64_t one = 1;
            [[maybe_unused]] auto n = write(wakeFd, &one, sizeof one);
        }
    }

    void InternAtoms()
    {
        const char* names[] = { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_MOTIF_WM_HINTS",
            "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_OPACITY",
            "_NET_WORKAREA", "CLIPBOARD", "TARGETS", "TEXT", "TAV_SELECTION", "INCR", "_NET_WM_WINDOW_TYPE",
            "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DIALOG",
            "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
            "WM_STATE", "_NET_WM_ICON", "_NET_WM_PID", "WM_CLIENT_MACHINE" };
        constexpr int count = sizeof names / sizeof names[0];
        Atom out[count];
        XInternAtoms(dpy, const_cast<char**>(names), count, False, out);
        Atom* fields[] = { &atoms.wmProtocols, &atoms.wmDeleteWindow, &atoms.netWmPing, &atoms.motifHints,
            &atoms.netWmState, &atoms.netWmStateAbove, &atoms.netWmName, &atoms.utf8, &atoms.netWmOpacity,
            &atoms.netWorkArea, &atoms.clipboard, &atoms.targets, &atoms.text, &atoms.selectionProperty,
            &atoms.incr, &atoms.netWmWindowType, &atoms.typeNormal, &atoms.typeUtility, &atoms.typeDialog,
            &atoms.netWmStateHidden, &atoms.netWmStateMaxVert, &atoms.netWmStateMaxHorz, &atoms.wmState,
            &atoms.netWmIcon, &atoms.netWmPid, &atoms.wmClientMachine };
        for (int i = 0; i < count; ++i)
            *fields[i] = out[i];
    }

    // ------------------------------------------------------------------ windows

    Visual* VisualOf(const Top& t) const { return t.argb ? argbVisual : visual; }
    int DepthOf(const Top& t) const { return t.argb ? 32 : depth; }
    GC GcOf(const Top& t) const { return t.argb ? argbGc : gc; }

    bool WantsArgb(const TopLevelState& s)
    {
        return s.perPixelAlpha && argbVisual && XGetSelectionOwner(dpy, compositorSelection) != None;
    }

    // A window whose per-pixel alpha is blended here, over the screen beneath it.
    static bool Blends(const Top& t) { return t.state.perPixelAlpha && !t.argb; }

    // What the screen shows where the window is to appear. Our own windows there are pushed
    // again first: one just uncovered has not yet answered its exposure.
    void TakeBackground(Top& t)
    {
        const RECT r = t.state.rect;
        const int w = std::max(static_cast<int>(r.right - r.left), 1);
        const int h = std::max(static_cast<int>(r.bottom - r.top), 1);
        for (auto& [key, other] : tops)
            if (&other != &t && other.mapped && other.pixels) {
                const RECT o = other.state.rect;
                if (o.left < r.right && r.left < o.right && o.top < r.bottom && r.top < o.bottom) {
                    FlushTop(other);
                    Push(other, RECT { r.left - o.left, r.top - o.top, r.right - o.left, r.bottom - o.top });
                }
            }
        auto bg = std::make_unique<gdi::Surface>(w, h);
        bg->Fill(0xFF000000u);
        const RECT on = Clip(RECT { r.left, r.top, r.left + w, r.top + h }, DisplayWidth(dpy, screen),
            DisplayHeight(dpy, screen));
        if (on.right > on.left && on.bottom > on.top) {
            if (XImage* image
                = XGetImage(dpy, root, on.left, on.top, static_cast<unsigned>(on.right - on.left),
                    static_cast<unsigned>(on.bottom - on.top), AllPlanes, ZPixmap)) {
                for (int y = on.top; y < on.bottom; ++y)
                    for (int x = on.left; x < on.right; ++x)
                        bg->At(x - r.left, y - r.top) = 0xFF000000u
                            | static_cast<gdi::Pixel>(XGetPixel(image, x - on.left, y - on.top) & 0xFFFFFF);
                XDestroyImage(image);
            }
        }
        t.background = std::move(bg);
    }

    // New pixels of a window show through the blending windows in front of it (a shadow over
    // a bar that repaints): their background takes them.
    void ReblendAbove(const Top& t, const RECT& dirty)
    {
        if (!t.mapped || !t.pixels)
            return;
        const auto self = std::find(stack.begin(), stack.end(), t.hwnd);
        if (self == stack.end())
            return;
        const RECT& at = t.state.rect;
        const RECT local = Clip(dirty, t.pixels->Width(), t.pixels->Height());
        const RECT changed { at.left + local.left, at.top + local.top, at.left + local.right,
            at.top + local.bottom };
        for (auto it = stack.begin(); it != self; ++it) {
            Top* b = FindTop(*it);
            if (!b || !b->mapped || !Blends(*b) || !b->background)
                continue;
            const RECT& br = b->state.rect;
            const RECT both { std::max(changed.left, br.left), std::max(changed.top, br.top),
                std::min(changed.right, br.right), std::min(changed.bottom, br.bottom) };
            if (both.right <= both.left || both.bottom <= both.top)
                continue;
            for (int y = both.top; y < both.bottom; ++y)
                for (int x = both.left; x < both.right; ++x) {
                    if (t.shape && !t.shape->Contains(x - at.left, y - at.top))
                        continue;
                    if (b->background->Contains(x - br.left, y - br.top))
                        b->background->At(x - br.left, y - br.top)
                            = 0xFF000000u | t.pixels->At(x - at.left, y - at.top);
                }
            Push(*b,
                RECT { both.left - br.left, both.top - br.top, both.right - br.left, both.bottom - br.top });
        }
    }

    // The window's pixels as they go to the server: premultiplied over the background where
    // the window blends, as they are otherwise.
    void OutRow(const Top& t, int y, int left, int width, gdi::Pixel* out) const
    {
        const gdi::Pixel* src = t.pixels->Row(y) + left;
        const gdi::Surface* bg = t.background.get();
        if (!Blends(t) || !bg || y >= bg->Height()) {
            std::memcpy(out, src, static_cast<size_t>(width) * 4);
            return;
        }
        const int alpha = t.state.alpha;
        const gdi::Pixel* under = bg->Row(y);
        for (int x = 0; x < width; ++x) {
            const int bx = left + x;
            const gdi::Pixel u = bx < bg->Width() ? under[bx] : 0xFF000000u;
            const gdi::Pixel o = src[x];
            const int a = (static_cast<int>(o >> 24) * alpha + 127) / 255;
            gdi::Pixel p = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int uc = (u >> shift) & 0xFF, oc = (o >> shift) & 0xFF;
                const int v = (oc * alpha + 127) / 255 + (uc * (255 - a) + 127) / 255;
                p |= static_cast<gdi::Pixel>(std::min(v, 255)) << shift;
            }
            out[x] = p;
        }
    }

    void CreateX(Top& t)
    {
        XSetWindowAttributes a {};
        a.background_pixmap = None; // our pixels cover the window: no flash of a background
        a.border_pixel = 0;
        a.colormap = t.argb ? argbColormap : colormap;
        a.bit_gravity = NorthWestGravity;
        a.override_redirect = t.popup ? True : False;
        a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask
            | EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask
            | StructureNotifyMask | PropertyChangeMask;
        a.cursor = current;
        const RECT& r = t.state.rect;
        const unsigned w = static_cast<unsigned>(std::max(r.right - r.left, LONG { 1 }));
        const unsigned h = static_cast<unsigned>(std::max(r.bottom - r.top, LONG { 1 }));
        t.xid = XCreateWindow(dpy, root, r.left, r.top, w, h, 0, DepthOf(t), InputOutput, VisualOf(t),
            CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWOverrideRedirect | CWEventMask
                | (current ? CWCursor : 0),
            &a);
        byXid[t.xid] = t.hwnd;
        t.parent = root;
        if (t.argb && !argbGc)
            argbGc = XCreateGC(dpy, t.xid, 0, nullptr);
        Atom protocols[] = { atoms.wmDeleteWindow, atoms.netWmPing };
        XSetWMProtocols(dpy, t.xid, protocols, 2);
        // _NET_WM_PING names the process it pings by these two.
        const long pid = static_cast<long>(getpid());
        XChangeProperty(dpy, t.xid, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&pid), 1);
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0)
            XChangeProperty(dpy, t.xid, atoms.wmClientMachine, XA_STRING, 8, PropModeReplace,
                reinterpret_cast<const unsigned char*>(host), static_cast<int>(strlen(host)));
        XClassHint cls;
        // The name desktops match launchers and task-bar entries by.
        cls.res_name = const_cast<char*>("tavrinox-live-status");
        cls.res_class = const_cast<char*>("tavrinox-live-status");
        XSetClassHint(dpy, t.xid, &cls);
        // The window system draws frame and caption itself: the window manager adds none.
        const long motif[5] = { kMotifDecorationsFlag, 0, 0, 0, 0 };
        XChangeProperty(dpy, t.xid, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(motif), 5);
        const Atom type = (t.state.exStyle & WS_EX_TOOLWINDOW) ? atoms.typeUtility : atoms.typeNormal;
        XChangeProperty(dpy, t.xid, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&type), 1);
        // Each window keeps its own context, always focused: key events reach only the window
        // that has the X focus or the grab anyway, and the pointer may give the focus (no
        // window manager) without a FocusIn we act on.
        if (im)
            t.ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, t.xid,
                XNFocusWindow, t.xid, nullptr);
        if (t.ic)
            XSetICFocus(t.ic);
    }

    void DropShm(Top& t)
    {
        if (!t.shmImage)
            return;
        XShmDetach(dpy, &t.shm);
        XSync(dpy, False);
        t.shmBusy = false;
        t.shmImage->data = nullptr;
        XDestroyImage(t.shmImage);
        shmdt(t.shm.shmaddr);
        t.shmImage = nullptr;
        t.shm = {};
    }

    void DestroyX(Top& t)
    {
        DropShm(t);
        if (t.ic) {
            XDestroyIC(t.ic);
            t.ic = nullptr;
        }
        if (t.xid) {
            byXid.erase(t.xid);
            XDestroyWindow(dpy, t.xid);
            t.xid = 0;
        }
    }

    void SetTitle(Top& t, const std::string& title)
    {
        XChangeProperty(dpy, t.xid, atoms.netWmName, atoms.utf8, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        XChangeProperty(dpy, t.xid, XA_WM_NAME, atoms.utf8, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }

    // Asks the window manager to add or remove states of a mapped window (_NET_WM_STATE).
    void RequestNetState(Top& t, bool add, Atom first, Atom second = None)
    {
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.window = t.xid;
        e.xclient.message_type = atoms.netWmState;
        e.xclient.format = 32;
        e.xclient.data.l[0] = add ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        e.xclient.data.l[1] = static_cast<long>(first);
        e.xclient.data.l[2] = static_cast<long>(second);
        e.xclient.data.l[3] = 1; // a normal application
        XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }

    // The states the window starts with when it is mapped (and what a server without a window
    // manager keeps showing).
    void WriteNetState(Top& t)
    {
        std::vector<Atom> list;
        if (t.above)
            list.push_back(atoms.netWmStateAbove);
        if (t.zoomed) {
            list.push_back(atoms.netWmStateMaxVert);
            list.push_back(atoms.netWmStateMaxHorz);
        }
        if (list.empty())
            XDeleteProperty(dpy, t.xid, atoms.netWmState);
        else
            XChangeProperty(dpy, t.xid, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
    }

    void SetAbove(Top& t, bool above)
    {
        // A mapped window's state belongs to the window manager: ask it.
        if (t.mapped)
            RequestNetState(t, above, atoms.netWmStateAbove);
        t.above = above;
        WriteNetState(t);
    }

    void SetInitialState(Top& t, bool iconic)
    {
        XWMHints hints {};
        hints.flags = StateHint;
        hints.initial_state = iconic ? IconicState : NormalState;
        XSetWMHints(dpy, t.xid, &hints);
    }

    // Minimized and maximized as the window system has them, asked of the window manager.
    void ApplyWmState(Top& t, const TopLevelState& s)
    {
        const bool iconic = s.style & WS_MINIMIZE;
        const bool zoomed = s.style & WS_MAXIMIZE;
        const auto until = std::chrono::steady_clock::now() + kWmAnswerTime;
        // Minimizing clears the window system's maximized style; the window manager keeps the
        // maximized state under the icon and gives it back on restore.
        if (!iconic && zoomed != t.styleZoomed && zoomed != t.zoomed) {
            t.zoomed = zoomed;
            t.zoomedAsked = until;
            if (t.mapped)
                RequestNetState(t, zoomed, atoms.netWmStateMaxVert, atoms.netWmStateMaxHorz);
            WriteNetState(t);
        }
        if (!iconic)
            t.styleZoomed = zoomed;
        const bool changed = iconic != t.styleIconic;
        t.styleIconic = iconic;
        if (!changed || iconic == t.iconic)
            return;
        t.iconic = iconic;
        t.iconicAsked = until;
        if (!t.mapped) {
            SetInitialState(t, iconic);
        } else if (iconic) {
            XIconifyWindow(dpy, t.xid, screen);
        } else {
            // Mapping an iconic window asks the window manager for its normal state.
            SetInitialState(t, false);
            XMapWindow(dpy, t.xid);
        }
    }

    // What the window manager says of a window now: WM_STATE and _NET_WM_STATE as they stand.
    enum class Seen { Property, Unmapped, Mapped };
    void ReadWmState(Top& t, std::vector<std::function<void()>>& actions, Seen seen = Seen::Property)
    {
        bool hidden = false, maxVert = false, maxHorz = false;
        for (long a : Property32(t.xid, atoms.netWmState, XA_ATOM)) {
            const Atom atom = static_cast<Atom>(a);
            hidden = hidden || atom == atoms.netWmStateHidden;
            maxVert = maxVert || atom == atoms.netWmStateMaxVert;
            maxHorz = maxHorz || atom == atoms.netWmStateMaxHorz;
        }
        const auto wmState = Property32(t.xid, atoms.wmState, atoms.wmState);
        bool iconic = t.iconic;
        if (!wmState.empty())
            iconic = wmState[0] == kWmStateIconic || hidden;
        else if (seen == Seen::Mapped)
            iconic = hidden;
        // A managed window unmapped by someone else was iconified, unless the window manager
        // still calls it normal (it unmaps to reparent).
        if (seen == Seen::Unmapped && (wmState.empty() || wmState[0] != kWmStateNormal))
            iconic = true;
        bool zoomed = maxVert && maxHorz;
        // A window manager that has not yet handled our last request still shows the state before it.
        const auto now = std::chrono::steady_clock::now();
        if (iconic != t.iconic && now < t.iconicAsked)
            iconic = t.iconic;
        else if (iconic == t.iconic)
            t.iconicAsked = {};
        if (zoomed != t.zoomed && now < t.zoomedAsked)
            zoomed = t.zoomed;
        else if (zoomed == t.zoomed)
            t.zoomedAsked = {};
        if (iconic == t.iconic && zoomed == t.zoomed)
            return;
        t.iconic = iconic;
        t.zoomed = zoomed;
        const HWND hwnd = t.hwnd;
        actions.push_back([hwnd, iconic, zoomed] {
            RunOnWindowThread(hwnd, [hwnd, iconic, zoomed] {
                if (!IsWindowVisible(hwnd))
                    return;
                const bool wasIconic = IsIconic(hwnd), wasZoomed = IsZoomed(hwnd);
                if (iconic && !wasIconic)
                    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
                else if (!iconic && zoomed && (wasIconic || !wasZoomed))
                    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
                else if (!iconic && !zoomed && (wasIconic || wasZoomed))
                    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
            });
        });
    }

    std::vector<long> Property32(Window w, Atom name, Atom type)
    {
        Atom got = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(dpy, w, name, 0, 64, False, type, &got, &format, &count, &after, &data)
                != Success
            || !data)
            return out;
        if (format == 32 && got == type)
            out.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        XFree(data);
        return out;
    }

    static std::vector<XRectangle> ToX(const std::vector<RECT>& rects)
    {
        std::vector<XRectangle> out;
        out.reserve(rects.size());
        for (const RECT& r : rects)
            out.push_back({ static_cast<short>(r.left), static_cast<short>(r.top),
                static_cast<unsigned short>(r.right - r.left),
                static_cast<unsigned short>(r.bottom - r.top) });
        return out;
    }

    // The runs of each row that are not the colour key: what a colour-keyed window shows.
    static std::vector<XRectangle> Unkeyed(const gdi::Surface& pixels, COLORREF key)
    {
        const gdi::Pixel k = gdi::PixelFromColor(key) & 0xFFFFFF;
        std::vector<XRectangle> out;
        for (int y = 0; y < pixels.Height(); ++y) {
            const gdi::Pixel* row = pixels.Row(y);
            int x = 0;
            while (x < pixels.Width()) {
                while (x < pixels.Width() && (row[x] & 0xFFFFFF) == k)
                    ++x;
                const int start = x;
                while (x < pixels.Width() && (row[x] & 0xFFFFFF) != k)
                    ++x;
                if (x > start)
                    out.push_back({ static_cast<short>(start), static_cast<short>(y),
                        static_cast<unsigned short>(x - start), 1 });
            }
        }
        return out;
    }

    // The window region, cut further by the colour key where the window has one.
    void ApplyShape(Top& t)
    {
        const bool keyed = t.state.colorKey && t.pixels;
        if (!t.shape && !keyed) {
            XShapeCombineMask(dpy, t.xid, ShapeBounding, 0, 0, None, ShapeSet);
            return;
        }
        if (t.shape) {
            auto rects = ToX(t.shape->Rects());
            XShapeCombineRectangles(dpy, t.xid, ShapeBounding, 0, 0, rects.data(),
                static_cast<int>(rects.size()), ShapeSet, Unsorted);
        }
        if (keyed) {
            auto rects = Unkeyed(*t.pixels, *t.state.colorKey);
            XShapeCombineRectangles(dpy, t.xid, ShapeBounding, 0, 0, rects.data(),
                static_cast<int>(rects.size()), t.shape ? ShapeIntersect : ShapeSet, Unsorted);
        }
    }

    // A window that changes between the ARGB visual and the screen's own is made anew.
    void Recreate(Top& t, bool argb)
    {
        DestroyX(t);
        t.mapped = false;
        t.unmapsPending = 0;
        t.requested.clear();
        t.background.reset();
        t.argb = argb;
        CreateX(t);
    }

    void Apply(Top& t, const TopLevelState& s, bool first)
    {
        if (const bool argb = WantsArgb(s); argb != t.argb) {
            Recreate(t, argb);
            first = true;
        }
        const TopLevelState old = first ? TopLevelState {} : t.state;
        const bool hadShape = t.shape.has_value();
        t.state = s;
        t.shape = s.shape ? std::optional<gdi::Region>(*s.shape) : std::nullopt;
        t.state.shape = nullptr;
        const bool popup = IsPopup(s);
        if (popup != t.popup && !t.mapped) {
            XSetWindowAttributes a {};
            a.override_redirect = popup ? True : False;
            XChangeWindowAttributes(dpy, t.xid, CWOverrideRedirect, &a);
            t.popup = popup;
        }
        if (first || s.title != old.title)
            SetTitle(t, s.title);
        if (first || s.bigIcon != old.bigIcon || s.smallIcon != old.smallIcon) {
            const auto icon = NetWmIconData({ s.bigIcon, s.smallIcon });
            if (icon.empty())
                XDeleteProperty(dpy, t.xid, atoms.netWmIcon);
            else
                XChangeProperty(dpy, t.xid, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
        }
        const RECT& r = s.rect;
        const int w = std::max(static_cast<int>(r.right - r.left), 1);
        const int h = std::max(static_cast<int>(r.bottom - r.top), 1);
        // A minimized window keeps its place on the screen for the window manager's icon; the
        // window system's parking position means nothing there.
        const bool minimized = !t.popup && (s.style & WS_MINIMIZE);
        if (!minimized
            && (first || r.left != old.rect.left || r.top != old.rect.top || r.right != old.rect.right
                || r.bottom != old.rect.bottom)) {
            XMoveResizeWindow(dpy, t.xid, r.left, r.top, static_cast<unsigned>(w), static_cast<unsigned>(h));
            t.requested.push_back({ r.left, r.top, r.left + w, r.top + h });
            // Enough for the frames of a slide or a drag that the server has not confirmed yet.
            if (t.requested.size() > 64)
                t.requested.pop_front();
            XSizeHints hints {};
            hints.flags = USPosition | USSize | PPosition | PSize;
            hints.x = r.left;
            hints.y = r.top;
            hints.width = w;
            hints.height = h;
            if (!(s.style & WS_THICKFRAME)) {
                // A window without a sizing frame keeps the size the program gives it.
                hints.flags |= PMinSize | PMaxSize;
                hints.min_width = hints.max_width = w;
                hints.min_height = hints.max_height = h;
            }
            XSetWMNormalHints(dpy, t.xid, &hints);
        }
        if (first || s.owner != old.owner) {
            Top* owner = s.owner ? FindTop(s.owner) : nullptr;
            if (owner && owner->xid)
                XSetTransientForHint(dpy, t.xid, owner->xid);
            else
                XDeleteProperty(dpy, t.xid, XA_WM_TRANSIENT_FOR);
        }
        const bool above = s.exStyle & WS_EX_TOPMOST;
        if (!t.popup && (first || above != t.above))
            SetAbove(t, above);
        if (first || s.alpha != old.alpha) {
            if (s.alpha < 255) {
                // Ignored where no compositor runs: the window then shows opaque.
                const unsigned long opacity = static_cast<unsigned long>(s.alpha) * 0xFFFFFFFFul / 255ul;
                XChangeProperty(dpy, t.xid, atoms.netWmOpacity, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&opacity), 1);
            } else {
                XDeleteProperty(dpy, t.xid, atoms.netWmOpacity);
            }
        }
        if (first || hadShape || t.shape || s.colorKey || old.colorKey)
            ApplyShape(t);
        if (!t.popup)
            ApplyWmState(t, s);
        const bool show = s.visible && r.right > r.left && r.bottom > r.top;
        if (!Blends(t)) {
            t.background.reset();
        } else if (show && t.mapped
            && (!t.background || r.left != old.rect.left || r.top != old.rect.top || r.right != old.rect.right
                || r.bottom != old.rect.bottom)) {
            // Moved or sized: what lies beneath is seen again without the window.
            XUnmapWindow(dpy, t.xid);
            ++t.unmapsPending;
            t.mapped = false;
        }
        if (show && !t.mapped) {
            if (Blends(t))
                TakeBackground(t);
            // A pop-up maps at once: a menu grabs the pointer as it opens.
            if (t.popup) {
                XMapWindow(dpy, t.xid);
                t.mapped = true;
            } else {
                t.mapWanted = true;
            }
            if (t.pixels)
                AddPending(t, t.pixels->Bounds());
        } else if (!show) {
            t.mapWanted = false;
            if (t.mapped) {
                XUnmapWindow(dpy, t.xid);
                ++t.unmapsPending;
                t.mapped = false;
            }
        }
    }

    // ------------------------------------------------------------------ pixels

    bool EnsureShm(Top& t, int width, int height)
    {
        if (t.shmImage && t.shmImage->width == width && t.shmImage->height == height)
            return true;
        DropShm(t);
        XImage* image = XShmCreateImage(dpy, VisualOf(t), static_cast<unsigned>(DepthOf(t)), ZPixmap, nullptr,
            &t.shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image)
            return false;
        t.shm.shmid = shmget(IPC_PRIVATE,
            static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height), IPC_CREAT | 0600);
        if (t.shm.shmid < 0) {
            XDestroyImage(image);
            return false;
        }
        t.shm.shmaddr = image->data = static_cast<char*>(shmat(t.shm.shmid, nullptr, 0));
        // Removed at once: the segment lives while attached, and a crash leaves nothing behind.
        shmctl(t.shm.shmid, IPC_RMID, nullptr);
        if (t.shm.shmaddr == reinterpret_cast<char*>(-1)) {
            image->data = nullptr;
            XDestroyImage(image);
            t.shm = {};
            return false;
        }
        t.shm.readOnly = False;
        lastXError = 0;
        XShmAttach(dpy, &t.shm);
        XSync(dpy, False);
        if (lastXError != 0) {
            // A server that cannot see our memory (another host): plain requests from now on.
            useShm = false;
            image->data = nullptr;
            XDestroyImage(image);
            shmdt(t.shm.shmaddr);
            t.shm = {};
            return false;
        }
        t.shmImage = image;
        return true;
    }

    void AddPending(Top& t, const RECT& area)
    {
        if (t.pending.Empty())
            t.pendingSince = std::chrono::steady_clock::now();
        t.pending.Unite(area);
    }

    // Pushes what the window presented since the last time, mapping it first where it waits
    // for its first paint. Few rectangles go as they are; many go as their bounds, one request.
    void FlushTop(Top& t)
    {
        // Not before the window presented something: an unpainted window is not shown.
        if (t.mapWanted && t.xid && t.pixels && !t.pending.Empty()) {
            t.mapWanted = false;
            // The shared segment is set up first: its round trip is not spent while the window
            // is on the screen without its pixels.
            if (useShm)
                EnsureShm(t, t.pixels->Width(), t.pixels->Height());
            XMapWindow(dpy, t.xid);
            t.mapped = true;
            if (t.pixels)
                t.pending = gdi::Region(t.pixels->Bounds());
        }
        if (t.pending.Empty() || !t.mapped || !t.pixels)
            return;
        if (t.state.colorKey)
            ApplyShape(t);
        gdi::Region area;
        std::swap(area, t.pending);
        const RECT bounds = area.Bounds();
        std::vector<RECT> rects = area.Rects();
        long covered = 0;
        for (const RECT& r : rects)
            covered += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
        const long whole = static_cast<long>(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
        if (rects.size() > 4 && covered * 2 > whole)
            rects.assign(1, bounds);
        else if (rects.size() > 16)
            rects.assign(1, bounds);
        if (rects.size() == 1 && rects.front().left <= 0 && rects.front().top <= 0
            && rects.front().right >= t.pixels->Width() && rects.front().bottom >= t.pixels->Height())
            t.wholePushSerial = NextRequest(dpy);
        for (const RECT& r : rects) {
            Push(t, r);
            ReblendAbove(t, r);
        }
    }

    // Every window of the calling thread (all of them: `anyThread`) pushes what it presented.
    void FlushAll(bool anyThread)
    {
        const DWORD me = GetCurrentThreadId();
        for (auto& [key, t] : tops)
            if ((!t.pending.Empty() || t.mapWanted)
                && (anyThread || t.thread == me))
                FlushTop(t);
        XFlush(dpy);
    }

    void Push(Top& t, RECT area)
    {
        if (!t.pixels || !t.xid || !t.mapped)
            return;
        const gdi::Surface& src = *t.pixels;
        area = Clip(area, src.Width(), src.Height());
        if (area.right <= area.left || area.bottom <= area.top)
            return;
        const int w = area.right - area.left, h = area.bottom - area.top;
        if (useShm && EnsureShm(t, src.Width(), src.Height())) {
            XImage* image = t.shmImage;
            // The segment is written again only once the server has read the last push from it:
            // one round trip per paint cycle, paid when the next one starts.
            if (t.shmBusy) {
                XSync(dpy, False);
                t.shmBusy = false;
            }
            for (int y = area.top; y < area.bottom; ++y)
                OutRow(t, y, area.left, w,
                    reinterpret_cast<gdi::Pixel*>(image->data
                        + static_cast<ptrdiff_t>(y) * image->bytes_per_line
                        + static_cast<ptrdiff_t>(area.left) * 4));
            XShmPutImage(dpy, t.xid, GcOf(t), image, area.left, area.top, area.left, area.top,
                static_cast<unsigned>(w), static_cast<unsigned>(h), False);
            t.shmBusy = true;
            return;
        }
        XImage image {};
        image.width = src.Width();
        image.height = src.Height();
        image.format = ZPixmap;
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = DepthOf(t);
        image.bits_per_pixel = 32;
        image.red_mask = VisualOf(t)->red_mask;
        image.green_mask = VisualOf(t)->green_mask;
        image.blue_mask = VisualOf(t)->blue_mask;
        if (src.RowOrder() == gdi::Surface::Order::TopDown && !Blends(t)) {
            image.bytes_per_line = static_cast<int>(src.StrideBytes());
            image.data = const_cast<char*>(static_cast<const char*>(src.Bits()));
            XInitImage(&image);
            XPutImage(dpy, t.xid, GcOf(t), &image, area.left, area.top, area.left, area.top,
                static_cast<unsigned>(w), static_cast<unsigned>(h));
        } else {
            std::vector<gdi::Pixel> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
                OutRow(t, area.top + y, area.left, w, &rows[static_cast<size_t>(y) * static_cast<size_t>(w)]);
            image.width = w;
            image.height = h;
            image.bytes_per_line = w * 4;
            image.data = reinterpret_cast<char*>(rows.data());
            XInitImage(&image);
            XPutImage(dpy, t.xid, GcOf(t), &image, 0, 0, area.left, area.top, static_cast<unsigned>(w),
                static_cast<unsigned>(h));
        }
    }

    // ------------------------------------------------------------------ cursors and grabs

    Cursor CursorFor(HCURSOR cursor)
    {
        CursorInfo info;
        if (!cursor || !GetCursorInfoOf(cursor, &info)) {
            if (!blank) {
                const char none = 0;
                Pixmap p = XCreateBitmapFromData(dpy, root, &none, 1, 1);
                XColor black {};
                blank = XCreatePixmapCursor(dpy, p, p, &black, &black, 0, 0);
                XFreePixmap(dpy, p);
            }
            return blank;
        }
        const unsigned glyph = CursorGlyph(info.shape);
        auto it = cursors.find(glyph);
        if (it == cursors.end())
            it = cursors.emplace(glyph, XCreateFontCursor(dpy, glyph)).first;
        return it->second;
    }

    void Grab(HWND top)
    {
        Top* t = top ? FindTop(top) : nullptr;
        if (t && t->xid && t->mapped) {
            const unsigned mask
                = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
            XGrabPointer(dpy, t->xid, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
            XGrabKeyboard(dpy, t->xid, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            grabbed = true;
        } else if (grabbed) {
            XUngrabPointer(dpy, CurrentTime);
            XUngrabKeyboard(dpy, CurrentTime);
            grabbed = false;
        }
        XFlush(dpy);
    }

    HWND ShownMenu()
    {
        for (auto& [key, t] : tops)
            if (t.menu && t.mapped)
                return t.hwnd;
        return HWND();
    }

    // The grab on the root window, with owner events: our windows get their own events as
    // without it, a press anywhere else comes to us. The capture's grab replaces it while it
    // lasts. Called after every change of the windows, the capture or the marks.
    void UpdateMenuGrab()
    {
        const bool want = ShownMenu() && !grabbed;
        if (!want) {
            if (menuGrab && !grabbed)
                XUngrabPointer(dpy, CurrentTime);
            menuGrab = false;
            if (!ShownMenu())
                menuGrabTried = false;
            return;
        }
        if (menuGrab || menuGrabTried)
            return;
        menuGrabTried = true;
        // Another client holding the pointer (AlreadyGrabbed) leaves the menu without outside
        // presses; it still works by its own window and the keyboard.
        menuGrab = XGrabPointer(dpy, root, True, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                       GrabModeAsync, None, None, CurrentTime)
            == GrabSuccess;
    }

    bool OverOurWindows(int x, int y)
    {
        for (auto& [key, t] : tops)
            if (t.mapped && Inside(t.state.rect, x, y))
                return true;
        return false;
    }

    // ------------------------------------------------------------------ clipboard

    void ServeSelection(const XSelectionRequestEvent& r)
    {
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = None;
        const Atom property = r.property != None ? r.property : r.target;
        if (r.selection == atoms.clipboard && clipboardText) {
            if (r.target == atoms.targets) {
                const Atom offered[] = { atoms.targets, atoms.utf8, XA_STRING, atoms.text };
                XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 4);
                reply.xselection.property = property;
            } else if (r.target == atoms.utf8 || r.target == XA_STRING || r.target == atoms.text) {
                const Atom type = r.target == XA_STRING ? XA_STRING : atoms.utf8;
                XChangeProperty(dpy, r.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(clipboardText->data()),
                    static_cast<int>(clipboardText->size()));
                reply.xselection.property = property;
            }
        }
        XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
    }

    std::optional<std::string> ReadSelection(Atom target)
    {
        XDeleteProperty(dpy, helper, atoms.selectionProperty);
        XConvertSelection(dpy, atoms.clipboard, target, atoms.selectionProperty, helper, CurrentTime);
        XFlush(dpy);
        // The owner is another program that may never answer: wait a bounded time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
        XEvent e;
        for (;;) {
            if (XCheckTypedWindowEvent(dpy, helper, SelectionNotify, &e))
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return std::nullopt;
            pollfd p { ConnectionNumber(dpy), POLLIN, 0 };
            if (poll(&p, 1, static_cast<int>(left)) > 0)
                XEventsQueued(dpy, QueuedAfterReading);
        }
        if (e.xselection.property == None)
            return std::nullopt;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, helper, atoms.selectionProperty, 0, 0x1000000, True, AnyPropertyType,
                &type, &format, &count, &after, &data)
                != Success
            || !data)
            return std::nullopt;
        std::optional<std::string> text;
        // INCR (a transfer in pieces) is not taken: the text is refused rather than cut.
        if (format == 8 && type != atoms.incr) {
            if (type == XA_STRING)
                text = Latin1ToUtf8(data, count);
            else
                text = std::string(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
        return text;
    }

    // ------------------------------------------------------------------ events

    // What the layout makes of a key press: through the window's input method where there is
    // one (any character, dead keys, compose), else from the key symbol.
    std::string TypedText(XKeyEvent& key, KeySym* keysym)
    {
        Top* t = FindTopOf(key.window);
        if (t && t->ic) {
            std::string text(32, '\0');
            Status status = 0;
            int n
                = Xutf8LookupString(t->ic, &key, text.data(), static_cast<int>(text.size()), keysym, &status);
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

    void Key(XKeyEvent& key, bool filtered, std::vector<Action>& actions)
    {
        KeyEventFacts facts;
        facts.down = key.type == KeyPress;
        facts.keycode = key.keycode;
        facts.baseKeysym = key.keycode ? static_cast<uint32_t>(XLookupKeysym(&key, 0)) : 0;
        facts.control = key.state & ControlMask;
        facts.filtered = filtered;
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

    void Handle(XEvent& e, std::vector<Action>& actions)
    {
        switch (e.type) {
        case Expose: {
            if (Top* t = FindTopOf(e.xexpose.window); t && e.xexpose.serial >= t->wholePushSerial)
                AddPending(*t,
                    RECT { e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                        e.xexpose.y + e.xexpose.height });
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
            break;
        case FocusIn: {
            if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab
                || e.xfocus.detail == NotifyPointer)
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
            if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab
                || e.xfocus.detail == NotifyInferior || e.xfocus.detail == NotifyPointer)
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
            ServeSelection(e.xselectionrequest);
            break;
        case SelectionClear:
            if (e.xselectionclear.selection == atoms.clipboard)
                clipboardText.reset();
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
    void Configured(Top& t, const XConfigureEvent& c, std::vector<Action>& actions)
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

    // Each monitor (Xinerama screens; the whole screen without them) with its part of the work area.
    std::vector<MonitorLayout> Monitors()
    {
        const RECT full { 0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen) };
        std::vector<RECT> rects;
#ifdef TAV_HAVE_XINERAMA
        if (XineramaIsActive(dpy)) {
            int count = 0;
            if (XineramaScreenInfo* info = XineramaQueryScreens(dpy, &count)) {
                for (int i = 0; i < count; ++i)
                    rects.push_back({ info[i].x_org, info[i].y_org, info[i].x_org + info[i].width,
                        info[i].y_org + info[i].height });
                XFree(info);
            }
        }
#endif
        if (rects.empty())
            rects.push_back(full);
        const RECT work = WorkArea();
        std::vector<MonitorLayout> out;
        for (const RECT& r : rects) {
            RECT w { std::max(r.left, work.left), std::max(r.top, work.top), std::min(r.right, work.right),
                std::min(r.bottom, work.bottom) };
            // A monitor the work area misses keeps all of itself.
            if (w.right <= w.left || w.bottom <= w.top)
                w = r;
            out.push_back({ r, w });
        }
        return out;
    }

    RECT WorkArea()
    {
        RECT full { 0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen) };
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(
                dpy, root, atoms.netWorkArea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                != Success
            || !data)
            return full;
        RECT work = full;
        if (format == 32 && count >= 4) {
            const long* v = reinterpret_cast<const long*>(data);
            RECT r { static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                static_cast<LONG>(v[1] + v[3]) };
            r = Clip(r, full.right, full.bottom);
            if (r.right > r.left && r.bottom > r.top)
                work = r;
        }
        XFree(data);
        WakeIfQueued();
        return work;
    }
};

X11Display::X11Display(const char* name, bool sharedMemory)
    : impl_(std::make_unique<Impl>())
{
    Impl& d = *impl_;
    XSetErrorHandler(OnXError);
    d.dpy = XOpenDisplay(name);
    if (!d.dpy)
        throw rtl::Exception(std::string("Cannot open the X display \"")
            + (name ? name : (getenv("DISPLAY") ? getenv("DISPLAY") : "")) + "\".");
    d.screen = DefaultScreen(d.dpy);
    d.root = RootWindow(d.dpy, d.screen);
    XVisualInfo want {};
    want.screen = d.screen;
    want.depth = 24;
    want.c_class = TrueColor;
    want.red_mask = 0xFF0000;
    want.green_mask = 0xFF00;
    want.blue_mask = 0xFF;
    int n = 0;
    XVisualInfo* found = XGetVisualInfo(d.dpy,
        VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask
            | VisualBlueMaskMask,
        &want, &n);
    if (!found || n == 0) {
        if (found)
            XFree(found);
        throw rtl::Exception("The X display offers no 24-bit true-colour visual.");
    }
    d.visual = found[0].visual;
    d.depth = found[0].depth;
    XFree(found);
    d.colormap = XCreateColormap(d.dpy, d.root, d.visual, AllocNone);
    want.depth = 32;
    n = 0;
    if (XVisualInfo* argb = XGetVisualInfo(d.dpy,
            VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask
                | VisualBlueMaskMask,
            &want, &n)) {
        // The byte the colour leaves free is the alpha: premultiplied, as compositors take it.
        if (n > 0) {
            d.argbVisual = argb[0].visual;
            d.argbColormap = XCreateColormap(d.dpy, d.root, d.argbVisual, AllocNone);
        }
        XFree(argb);
    }
    d.compositorSelection = XInternAtom(d.dpy, ("_NET_WM_CM_S" + std::to_string(d.screen)).c_str(), False);
    d.InternAtoms();
    XSetWindowAttributes a {};
    a.colormap = d.colormap;
    a.border_pixel = 0;
    a.event_mask = PropertyChangeMask;
    d.helper = XCreateWindow(d.dpy, d.root, -10, -10, 1, 1, 0, d.depth, InputOutput, d.visual,
        CWColormap | CWBorderPixel | CWEventMask, &a);
    d.gc = XCreateGC(d.dpy, d.helper, 0, nullptr);
    XSelectInput(d.dpy, d.root, PropertyChangeMask | StructureNotifyMask);
    // Key releases of auto-repeat are left out, so a held key gives repeated downs only.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(d.dpy, True, &supported);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    d.useShm = sharedMemory && XShmQueryVersion(d.dpy, &major, &minor, &pixmaps);
    d.current = d.CursorFor(LoadCursor(HINSTANCE(), IDC_ARROW));
    d.im = OpenInputMethod(d.dpy);

    d.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    d.epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (d.wakeFd < 0 || d.epollFd < 0)
        throw rtl::Exception("Cannot create the X display's event descriptors.");
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.fd = ConnectionNumber(d.dpy);
    epoll_ctl(d.epollFd, EPOLL_CTL_ADD, ConnectionNumber(d.dpy), &ev);
    ev.data.fd = d.wakeFd;
    epoll_ctl(d.epollFd, EPOLL_CTL_ADD, d.wakeFd, &ev);
    XSync(d.dpy, False);
    d.WakeIfQueued();
}

X11Display::~X11Display()
{
    if (GetDisplayBackend() == this)
        SetDisplayBackend(nullptr);
}

void X11Display::Attach()
{
    SetDisplayBackend(this);
    SetMonitors(Monitors());
}

std::vector<MonitorLayout> X11Display::Monitors() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->Monitors();
}

void X11Display::CreateTopLevel(HWND hwnd, const TopLevelState& state)
{
    const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    if (d.FindTop(hwnd))
        return;
    Impl::Top& t = d.tops[hwnd.raw()];
    t.hwnd = hwnd;
    t.thread = thread;
    t.state = state;
    t.popup = IsPopup(state);
    t.argb = d.WantsArgb(state);
    d.CreateX(t);
    t.state.visible = false;
    d.Apply(t, state, true);
    d.UpdateMenuGrab();
    XFlush(d.dpy);
}

void X11Display::DestroyTopLevel(HWND hwnd)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    if (d.capture == hwnd) {
        d.capture = HWND();
        d.Grab(HWND());
        d.menuGrabTried = false;
    }
    if (d.focusTop == hwnd)
        d.focusTop = HWND();
    if (d.deactivate == hwnd)
        d.deactivate = HWND();
    d.DestroyX(*t);
    d.tops.erase(hwnd.raw());
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

void X11Display::UpdateTopLevel(HWND hwnd, const TopLevelState& state)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    // A change of shape or opacity (a frame of an animation) shows with the pixels it goes with.
    if (t->mapped)
        d.FlushTop(*t);
    d.Apply(*t, state, false);
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

void X11Display::Restack(const HWND* frontToBack, size_t count)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    std::vector<Window> order;
    d.stack.assign(frontToBack, frontToBack + count);
    for (size_t i = 0; i < count; ++i)
        if (Impl::Top* t = d.FindTop(frontToBack[i]); t && t->xid)
            order.push_back(t->xid);
    if (order.size() > 1)
        XRestackWindows(d.dpy, order.data(), static_cast<int>(order.size()));
    else if (order.size() == 1)
        XRaiseWindow(d.dpy, order.front());
    XFlush(d.dpy);
}

void X11Display::Present(HWND hwnd, const std::shared_ptr<gdi::Surface>& pixels, const RECT& dirty)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    t->pixels = pixels;
    d.AddPending(*t, dirty);
    // A thread that keeps busy still shows its progress now and then (a window still waiting for
    // its first paint to end stays unmapped).
    if (t->mapped && std::chrono::steady_clock::now() - t->pendingSince > kLongestBatch) {
        d.FlushTop(*t);
        XFlush(d.dpy);
    }
    d.WakeIfQueued();
}

void X11Display::Flush()
{
    std::lock_guard lock(impl_->mutex);
    impl_->FlushAll(false);
    impl_->WakeIfQueued();
}

void X11Display::SetCursorShape(HCURSOR cursor)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    const Cursor c = d.CursorFor(cursor);
    if (c == d.current)
        return;
    d.current = c;
    for (auto& [key, t] : d.tops)
        if (t.xid)
            XDefineCursor(d.dpy, t.xid, c);
    XFlush(d.dpy);
}

SIZE X11Display::ScreenSize() const
{
    std::lock_guard lock(impl_->mutex);
    return { DisplayWidth(impl_->dpy, impl_->screen), DisplayHeight(impl_->dpy, impl_->screen) };
}

RECT X11Display::WorkArea() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->WorkArea();
}

bool X11Display::SetClipboardText(const std::string& text)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    d.clipboardText = text;
    XSetSelectionOwner(d.dpy, d.atoms.clipboard, d.helper, CurrentTime);
    const bool owner = XGetSelectionOwner(d.dpy, d.atoms.clipboard) == d.helper;
    if (!owner)
        d.clipboardText.reset();
    d.WakeIfQueued();
    return owner;
}

std::optional<std::string> X11Display::GetClipboardText()
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    std::optional<std::string> text;
    const Window owner = XGetSelectionOwner(d.dpy, d.atoms.clipboard);
    if (owner == d.helper && d.clipboardText)
        text = d.clipboardText;
    else if (owner != None) {
        text = d.ReadSelection(d.atoms.utf8);
        if (!text)
            text = d.ReadSelection(XA_STRING);
    }
    d.WakeIfQueued();
    return text;
}

int X11Display::EventFd() const
{
    return impl_->epollFd;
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
        for (int i = 0; i < 1000 && XPending(d.dpy) > 0; ++i) {
            XEvent e;
            XNextEvent(d.dpy, &e);
            // The input method takes the keys of a sequence (a dead key, compose) and gives the
            // result as a key event of its own; the keys still arrive, without characters.
            // The filter may rewrite the event it takes: the key is the one before it.
            const XEvent original = e;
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

void X11Display::CaptureChanged(HWND capture)
{
    const HWND top = capture ? GetAncestor(capture, GA_ROOT) : HWND();
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    if (!top && d.outsidePress && d.capture) {
        // Done on the next turn of the loop, after the click that ended the capture.
        d.deactivate = d.capture;
        const uint64_t one = 1;
        [[maybe_unused]] auto n = write(d.wakeFd, &one, sizeof one);
    }
    d.outsidePress = false;
    d.capture = top;
    d.Grab(top);
    // Back from a capture, the shown menus take the pointer again.
    d.menuGrabTried = false;
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

void X11Display::SetMenuWindow(HWND hwnd)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    t->menu = true;
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

unsigned long X11Display::XWindowOf(HWND hwnd) const
{
    std::lock_guard lock(impl_->mutex);
    Impl::Top* t = impl_->FindTop(hwnd);
    return t ? t->xid : 0;
}

bool X11Display::UsesSharedMemory() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->useShm;
}

void X11Display::Sync()
{
    std::lock_guard lock(impl_->mutex);
    impl_->FlushAll(true);
    XSync(impl_->dpy, False);
    for (auto& [key, t] : impl_->tops)
        t.shmBusy = false;
    impl_->WakeIfQueued();
}

} // namespace win::x11
