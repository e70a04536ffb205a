#include "platform/display/x11/X11DisplayImpl.h"

#include "platform/display/x11/X11Icon.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace win::x11 {

namespace {

// WM_STATE, set by the window manager on each window it manages.
constexpr long kWmStateNormal = 1;
constexpr long kWmStateIconic = 3;
// How long a window manager may take to carry out a state change we asked of it.
constexpr std::chrono::milliseconds kWmAnswerTime { 1000 };

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifDecorationsFlag = 1L << 1;

std::vector<XRectangle> ToX(const std::vector<RECT>& rects)
{
    std::vector<XRectangle> out;
    out.reserve(rects.size());
    for (const RECT& r : rects)
        out.push_back({ static_cast<short>(r.left), static_cast<short>(r.top),
            static_cast<unsigned short>(r.right - r.left), static_cast<unsigned short>(r.bottom - r.top) });
    return out;
}

// The runs of each row that are not the colour key: what a colour-keyed window shows.
std::vector<XRectangle> Unkeyed(const gdi::Surface& pixels, COLORREF key)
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

} // namespace

bool X11Display::Impl::IsPopup(const TopLevelState& s)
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

X11Display::Impl::Top* X11Display::Impl::FindTop(HWND hwnd)
{
    auto it = tops.find(hwnd.raw());
    return it == tops.end() ? nullptr : &it->second;
}

X11Display::Impl::Top* X11Display::Impl::FindTopOf(Window xid)
{
    auto it = byXid.find(xid);
    return it == byXid.end() ? nullptr : FindTop(it->second);
}

bool X11Display::Impl::WantsArgb(const TopLevelState& s)
{
    return s.perPixelAlpha && argbVisual && XGetSelectionOwner(dpy, compositorSelection) != None;
}

void X11Display::Impl::CreateX(Top& t)
{
    XSetWindowAttributes a {};
    a.background_pixmap = None; // our pixels cover the window: no flash of a background
    a.border_pixel = 0;
    a.colormap = t.argb ? argbColormap : colormap;
    a.bit_gravity = NorthWestGravity;
    a.override_redirect = t.popup ? True : False;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask
        | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask
        | PropertyChangeMask;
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
    AttachInputContext(t);
}

void X11Display::Impl::AttachInputContext(Top& t)
{
    // Each window keeps its own context, always focused: key events reach only the window
    // that has the X focus or the grab anyway, and the pointer may give the focus (no
    // window manager) without a FocusIn we act on.
    if (!im || t.ic || !t.xid)
        return;
    t.ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, t.xid,
        XNFocusWindow, t.xid, nullptr);
    if (t.ic)
        XSetICFocus(t.ic);
}

void X11Display::Impl::DestroyX(Top& t)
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

void X11Display::Impl::SetTitle(Top& t, const std::string& title)
{
    XChangeProperty(dpy, t.xid, atoms.netWmName, atoms.utf8, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XChangeProperty(dpy, t.xid, XA_WM_NAME, atoms.utf8, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

// Asks the window manager to add or remove states of a mapped window (_NET_WM_STATE).
void X11Display::Impl::RequestNetState(Top& t, bool add, Atom first, Atom second)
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
void X11Display::Impl::WriteNetState(Top& t)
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

void X11Display::Impl::SetAbove(Top& t, bool above)
{
    // A mapped window's state belongs to the window manager: ask it.
    if (t.mapped)
        RequestNetState(t, above, atoms.netWmStateAbove);
    t.above = above;
    WriteNetState(t);
}

void X11Display::Impl::SetInitialState(Top& t, bool iconic)
{
    XWMHints hints {};
    hints.flags = StateHint;
    hints.initial_state = iconic ? IconicState : NormalState;
    XSetWMHints(dpy, t.xid, &hints);
}

// Minimized and maximized as the window system has them, asked of the window manager.
void X11Display::Impl::ApplyWmState(Top& t, const TopLevelState& s)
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
void X11Display::Impl::ReadWmState(Top& t, std::vector<Action>& actions, Seen seen)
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

// The window region, cut further by the colour key where the window has one.
void X11Display::Impl::ApplyShape(Top& t)
{
    const bool keyed = t.state.colorKey && t.pixels;
    if (!t.shape && !keyed) {
        XShapeCombineMask(dpy, t.xid, ShapeBounding, 0, 0, None, ShapeSet);
        return;
    }
    if (t.shape) {
        auto rects = ToX(t.shape->Rects());
        XShapeCombineRectangles(dpy, t.xid, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()),
            ShapeSet, Unsorted);
    }
    if (keyed) {
        auto rects = Unkeyed(*t.pixels, *t.state.colorKey);
        XShapeCombineRectangles(dpy, t.xid, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()),
            t.shape ? ShapeIntersect : ShapeSet, Unsorted);
    }
}

// A window that changes between the ARGB visual and the screen's own is made anew.
void X11Display::Impl::Recreate(Top& t, bool argb)
{
    DestroyX(t);
    t.mapped = false;
    t.shown.Clear();
    t.unmapsPending = 0;
    t.requested.clear();
    t.background.reset();
    t.argb = argb;
    CreateX(t);
}

void X11Display::Impl::Apply(Top& t, const TopLevelState& s, bool first)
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
        t.shown.Clear();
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
            t.shown.Clear();
        }
    }
}

} // namespace win::x11
