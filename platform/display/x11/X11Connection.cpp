#include "platform/display/x11/X11Connection.h"

#include "platform/rtl/Exceptions.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>
#ifdef TAV_HAVE_XINERAMA
#include <X11/extensions/Xinerama.h>
#endif

#include <atomic>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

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

// A broken connection is told once; what follows is up to the connection's own handler
// (X11Connection::OnLost), which Xlib calls next and returns from.
int OnXIOError(Display* dpy)
{
    std::fprintf(stderr, "The connection to the X display %s was lost.\n", DisplayString(dpy));
    return 0;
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
// and switched back at once. This happens once, on the thread that takes the display's events.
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

X11Connection::~X11Connection()
{
    if (dpy) {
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

void X11Connection::Open(const char* name, bool sharedMemory)
{
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    dpy = XOpenDisplay(name);
    if (!dpy)
        throw rtl::Exception(std::string("Cannot open the X display \"")
            + (name ? name : (getenv("DISPLAY") ? getenv("DISPLAY") : "")) + "\".");
    XSetIOErrorExitHandler(dpy, &X11Connection::OnLost, this);
    screen = DefaultScreen(dpy);
    root = RootWindow(dpy, screen);
    XVisualInfo want {};
    want.screen = screen;
    want.depth = 24;
    want.c_class = TrueColor;
    want.red_mask = 0xFF0000;
    want.green_mask = 0xFF00;
    want.blue_mask = 0xFF;
    int n = 0;
    XVisualInfo* found = XGetVisualInfo(dpy,
        VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask
            | VisualBlueMaskMask,
        &want, &n);
    if (!found || n == 0) {
        if (found)
            XFree(found);
        throw rtl::Exception("The X display offers no 24-bit true-colour visual.");
    }
    visual = found[0].visual;
    depth = found[0].depth;
    XFree(found);
    colormap = XCreateColormap(dpy, root, visual, AllocNone);
    want.depth = 32;
    n = 0;
    if (XVisualInfo* argb = XGetVisualInfo(dpy,
            VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask
                | VisualBlueMaskMask,
            &want, &n)) {
        // The byte the colour leaves free is the alpha: premultiplied, as compositors take it.
        if (n > 0) {
            argbVisual = argb[0].visual;
            argbColormap = XCreateColormap(dpy, root, argbVisual, AllocNone);
        }
        XFree(argb);
    }
    compositorSelection = XInternAtom(dpy, ("_NET_WM_CM_S" + std::to_string(screen)).c_str(), False);
    InternAtoms();
    XSetWindowAttributes a {};
    a.colormap = colormap;
    a.border_pixel = 0;
    a.event_mask = PropertyChangeMask;
    helper = XCreateWindow(dpy, root, -10, -10, 1, 1, 0, depth, InputOutput, visual,
        CWColormap | CWBorderPixel | CWEventMask, &a);
    gc = XCreateGC(dpy, helper, 0, nullptr);
    XSelectInput(dpy, root, PropertyChangeMask | StructureNotifyMask);
    // Key releases of auto-repeat are left out, so a held key gives repeated downs only.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(dpy, True, &supported);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    useShm = sharedMemory && XShmQueryVersion(dpy, &major, &minor, &pixmaps);
    imPending = true;

    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (wakeFd < 0 || epollFd < 0)
        throw rtl::Exception("Cannot create the X display's event descriptors.");
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.fd = ConnectionNumber(dpy);
    epoll_ctl(epollFd, EPOLL_CTL_ADD, ConnectionNumber(dpy), &ev);
    ev.data.fd = wakeFd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
    XSync(dpy, False);
    WakeIfQueued();
}

// Called by Xlib inside the call that found the connection broken, on that call's thread: only
// marks the loss and wakes the loop.
void X11Connection::OnLost(Display* dpy, void* connection)
{
    auto* c = static_cast<X11Connection*>(connection);
    if (c->lost.exchange(true))
        return;
    // The dead socket stays readable for good: a loop still waiting on it would spin.
    if (c->epollFd >= 0)
        epoll_ctl(c->epollFd, EPOLL_CTL_DEL, ConnectionNumber(dpy), nullptr);
    if (c->wakeFd >= 0)
        c->Wake();
}

bool X11Connection::OpenInputMethodNow()
{
    if (std::exchange(imPending, false))
        im = OpenInputMethod(dpy);
    return im != nullptr;
}

void X11Connection::InternAtoms()
{
    const char* names[] = { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_MOTIF_WM_HINTS",
        "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_OPACITY",
        "_NET_WORKAREA", "CLIPBOARD", "TARGETS", "TEXT", "TAV_SELECTION", "INCR", "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "WM_STATE",
        "_NET_WM_ICON", "_NET_WM_PID", "WM_CLIENT_MACHINE" };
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

void X11Connection::WakeIfQueued()
{
    // Once the connection is lost the loop takes no more events: waking it for those still
    // queued would only turn it again and again until every loop has quit.
    if (!lost && XQLength(dpy) > 0)
        Wake();
}

void X11Connection::Wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] auto n = write(wakeFd, &one, sizeof one);
}

std::vector<long> X11Connection::Property32(Window w, Atom name, Atom type)
{
    Atom got = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(dpy, w, name, 0, 64, False, type, &got, &format, &count, &after, &data) != Success
        || !data)
        return out;
    if (format == 32 && got == type)
        out.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
    XFree(data);
    return out;
}

std::vector<MonitorLayout> X11Connection::Monitors()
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

RECT X11Connection::WorkArea()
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

int X11Connection::LastError()
{
    return lastXError;
}

void X11Connection::ClearError()
{
    lastXError = 0;
}

} // namespace win::x11
