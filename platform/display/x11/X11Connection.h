#pragma once

// The X display's connection and what it finds on the server once: the screen, the visuals and
// colour maps windows are made with, the atoms, the helper window, the input method, and the
// descriptors a message loop waits on. It also reads what the window manager publishes on the
// root window (monitors, work area).
//
// Private to the X11 display (X11Display owns one through its implementation, whose mutex
// guards every call); Xlib types show here on purpose.

#include "platform/base/Monitors.h"
#include "platform/base/Types.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace win::x11 {

struct AtomNames {
    Atom wmProtocols, wmDeleteWindow, netWmPing, motifHints, netWmState, netWmStateAbove, netWmName, utf8,
        netWmOpacity, netWorkArea, clipboard, targets, text, selectionProperty, incr, netWmWindowType,
        typeNormal, typeUtility, typeDialog, netWmStateHidden, netWmStateMaxVert, netWmStateMaxHorz, wmState,
        netWmIcon, netWmPid, wmClientMachine;
};

// A rectangle cut to 0..width, 0..height.
inline RECT Clip(RECT r, int width, int height)
{
    r.left = std::max(r.left, LONG { 0 });
    r.top = std::max(r.top, LONG { 0 });
    r.right = std::min(r.right, static_cast<LONG>(width));
    r.bottom = std::min(r.bottom, static_cast<LONG>(height));
    return r;
}

struct X11Connection {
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
    // Opening the method reads the locale's compose table, a good part of start-up: it waits
    // for the first key that reaches the program (OpenInputMethodNow).
    bool imPending = false;
    bool useShm = false;
    int epollFd = -1;
    int wakeFd = -1;
    AtomNames atoms {};
    // Set, from whichever thread's Xlib call found it, when the connection to the server broke
    // (the server ended or the link went). Xlib then answers every call at once without the
    // server, the loop no longer waits on the socket, and the next turn of the loop ends the
    // program's loops (see X11Display::ProcessEvents). Without this Xlib would end the process
    // from inside that call, under the feet of every thread and object still running.
    std::atomic<bool> lost { false };

    X11Connection() = default;
    // Opens the input method if it has not been yet; true when there is one.
    bool OpenInputMethodNow();
    // Closes what Open made, also after an Open that threw half-way.
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // name: an X display name; null takes $DISPLAY. Throws rtl::Exception when the server cannot
    // be reached or offers no 24-bit true-colour visual.
    void Open(const char* name, bool sharedMemory);

    // Events that Xlib read into its own queue while we waited for a reply never make the
    // connection readable again: wake the loop so that it takes them (not once the connection
    // is lost: nothing takes them then).
    void WakeIfQueued();
    // Wakes the loop waiting on epollFd.
    void Wake();

    // A window property of 32-bit items of the given type; empty when it is not set.
    std::vector<long> Property32(Window w, Atom name, Atom type);
    // Each monitor (Xinerama screens; the whole screen without them) with its part of the work area.
    std::vector<MonitorLayout> Monitors();
    // The screen less the panels the window manager reserves (_NET_WORKAREA), or the whole screen.
    RECT WorkArea();

    // The error code of the last protocol error since ClearError (0: none). Xlib reports errors
    // through one process-wide handler, so this is the process's, not the connection's.
    static int LastError();
    static void ClearError();

private:
    void InternAtoms();
    static void OnLost(Display* dpy, void* connection);
};

} // namespace win::x11
