#pragma once

// What X11Display keeps behind its interface: the connection, the top-level windows as the
// server has them, the pointer's grabs and the events' actions waiting to run. Its work is
// spread by concern:
//   X11Windows.cpp    making, placing, titling and shaping the X windows; the window
//                     manager's states
//   X11Presenter.cpp  the pixels: shared-memory or plain pushes, batched per paint cycle (a
//                     shared-memory push leaves out the rows the server already shows), and
//                     the blending of per-pixel alpha where no compositor runs
//   X11Pointer.cpp    cursor shapes and the pointer's grabs (capture, shown menus)
//   X11Events.cpp     the event pump: what the server's events ask of the window system
//   X11Clipboard.cpp  the CLIPBOARD selection
//   X11Display.cpp    the display's own calls, each under the mutex
//
// Private to the X11 display's sources. Every member is used under `mutex` only.

#include "platform/display/x11/X11Clipboard.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <X11/extensions/XShm.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win::x11 {

struct X11Display::Impl : X11Connection {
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
        // Where the segment holds what the server shows: pushing those pixels again changes
        // nothing. Lost with an exposure, an unmap or a new segment.
        gdi::Region shown;
        XShmSegmentInfo shm {};
        XIC ic = nullptr; // the input method's context: the window's typed characters
        // Per-pixel alpha: through a window of the ARGB visual where a compositor runs; else
        // blended here over what the screen showed beneath the window when it was mapped.
        bool argb = false;
        std::unique_ptr<gdi::Surface> background;
    };

    mutable std::recursive_mutex mutex;
    std::map<uintptr_t, Top> tops;
    std::map<Window, HWND> byXid;
    std::vector<HWND> stack; // the top-level windows front to back, as last restacked
    std::map<uintptr_t, Cursor> cursors; // by IDC shape
    Cursor blank = 0;
    Cursor current = 0;
    X11Clipboard clipboard { *this };
    HWND capture;
    bool grabbed = false; // the pointer and keyboard, for the capture
    bool menuGrab = false; // the pointer alone, for the shown menus
    bool menuGrabTried = false; // since a menu was last shown: a failed grab is not asked again
    HWND focusTop; // the top-level window holding the X focus as we last saw it
    bool outsidePress = false; // a grabbed press outside our windows, not yet answered
    HWND deactivate; // a top-level window whose thread is to deactivate the program
    bool lossHandled = false; // the lost connection has ended the windows' loops

    using Action = std::function<void()>;
    // What the server's events ask of the window system, in the order the events came. Any
    // thread that waits in a message loop takes events (a worker waiting for a synchronised call
    // too), and an action may wait for another thread, which takes events meanwhile: one thread
    // at a time runs them, or keys typed in a burst reach the queue out of order.
    std::deque<Action> ordered;
    bool running = false; // a thread runs the ordered actions

    ~Impl();

    // ---------------------------------------------------------------- windows (X11Windows.cpp)

    // A pop-up is placed and stacked by us (override-redirect), not by the window manager.
    static bool IsPopup(const TopLevelState& s);
    Top* FindTop(HWND hwnd);
    Top* FindTopOf(Window xid);
    Visual* VisualOf(const Top& t) const { return t.argb ? argbVisual : visual; }
    int DepthOf(const Top& t) const { return t.argb ? 32 : depth; }
    GC GcOf(const Top& t) const { return t.argb ? argbGc : gc; }
    bool WantsArgb(const TopLevelState& s);
    void CreateX(Top& t);
    // The window's input context, once the input method is open.
    void AttachInputContext(Top& t);
    void DestroyX(Top& t);
    void SetTitle(Top& t, const std::string& title);
    void RequestNetState(Top& t, bool add, Atom first, Atom second = None);
    void WriteNetState(Top& t);
    void SetAbove(Top& t, bool above);
    void SetInitialState(Top& t, bool iconic);
    void ApplyWmState(Top& t, const TopLevelState& s);
    enum class Seen { Property, Unmapped, Mapped };
    void ReadWmState(Top& t, std::vector<Action>& actions, Seen seen = Seen::Property);
    void ApplyShape(Top& t);
    void Recreate(Top& t, bool argb);
    void Apply(Top& t, const TopLevelState& s, bool first);

    // ---------------------------------------------------------------- pixels (X11Presenter.cpp)

    // A window whose per-pixel alpha is blended here, over the screen beneath it.
    static bool Blends(const Top& t) { return t.state.perPixelAlpha && !t.argb; }
    void TakeBackground(Top& t);
    void ReblendAbove(const Top& t, const RECT& dirty);
    void OutRow(const Top& t, int y, int left, int width, gdi::Pixel* out) const;
    bool EnsureShm(Top& t, int width, int height);
    void DropShm(Top& t);
    void AddPending(Top& t, const RECT& area);
    void FlushTop(Top& t);
    void FlushAll(bool anyThread);
    // Waits for the server to tell what it uncovered so far and pushes those parts of every
    // window from its last presented pixels; other events stay queued.
    void ServeExposures();
    // Sends the area's pixels; `changedOnly` leaves out the rows the server already shows.
    // Returns the rectangle sent (empty when nothing was).
    RECT Push(Top& t, RECT area, bool changedOnly = false);

    // ---------------------------------------------------------------- pointer (X11Pointer.cpp)

    Cursor CursorFor(HCURSOR cursor);
    void Grab(HWND top);
    HWND ShownMenu();
    void UpdateMenuGrab();
    bool OverOurWindows(int x, int y);

    // ---------------------------------------------------------------- events (X11Events.cpp)

    std::string TypedText(XKeyEvent& key, KeySym* keysym);
    void Key(XKeyEvent& key, bool filtered, std::vector<Action>& actions);
    // Reads the server's key mapping into the window system's keyboard layout.
    void ReadKeyboardLayout();
    std::array<int, 256> placeVk {}; // ServerLayout::placeVk of the mapping read last
    void Handle(XEvent& e, std::vector<Action>& actions);
    void Configured(Top& t, const XConfigureEvent& c, std::vector<Action>& actions);
};

} // namespace win::x11
