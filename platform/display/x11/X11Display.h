#pragma once

// The window system on an X server: each top-level window is an X window that shows the
// window's own pixels (frame included, so the window manager's decorations are turned off),
// pop-ups are override-redirect windows placed and stacked by us, and the server's input comes
// back through the calls of DisplayInput.h. Xlib stays behind the implementation.
//
// Every call may come from any thread; one mutex serialises the connection. Events are taken by
// whichever thread waits in its message loop (through EventFd and ProcessEvents).
//
// When the server goes away, every thread with a top-level window gets WM_QUIT on its next turn
// of the loop, so that the program closes as after a quit; the calls then do nothing.

#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Monitors.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win::x11 {

class X11Display : public DisplayBackend {
public:
    // name: an X display name such as ":7"; null takes $DISPLAY. sharedMemory false keeps to
    // plain XPutImage (it is also the fallback where the server cannot share our memory).
    // Throws rtl::Exception when the server cannot be reached or offers no 24-bit true-colour visual.
    explicit X11Display(const char* name = nullptr, bool sharedMemory = true);
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // Makes this the window system's display and takes the monitors and work area from the server.
    void Attach();

    void CreateTopLevel(HWND hwnd, const TopLevelState& state) override;
    void DestroyTopLevel(HWND hwnd) override;
    void UpdateTopLevel(HWND hwnd, const TopLevelState& state) override;
    void Restack(const HWND* frontToBack, size_t count) override;
    // Presented pixels wait until the window's thread has nothing left to do (Flush), so that a
    // paint cycle reaches the server as a few pushes and one round trip.
    void Present(HWND hwnd, const std::shared_ptr<gdi::Surface>& pixels, const RECT& dirty) override;
    void Flush() override;
    void SetCursorShape(HCURSOR cursor) override;
    SIZE ScreenSize() const override;
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;
    int EventFd() const override;
    void ProcessEvents() override;
    void CaptureChanged(HWND capture) override;
    // While a marked menu is mapped and no capture holds the pointer, the pointer is grabbed
    // with owner events on the root window: our own windows get their events as without it,
    // and a press anywhere else goes to the menu thread's mouse hooks. Keyboard focus is left
    // alone. Where another client holds the pointer the grab is not taken (the menu works but
    // sees no outside press) and is tried again when a menu next opens.
    void SetMenuWindow(HWND hwnd) override;

    // The monitors (Xinerama screens where the server has them, else the whole screen), each
    // with its share of the work area.
    std::vector<MonitorLayout> Monitors() const;
    // The screen less the panels the window manager reserves (_NET_WORKAREA), or the whole screen.
    RECT WorkArea() const;
    // The X window that shows a top-level window; 0 when there is none.
    unsigned long XWindowOf(HWND hwnd) const;
    // Whether pixels go through shared memory (false: plain XPutImage, e.g. on a remote server).
    bool UsesSharedMemory() const;
    // Pushes every window's waiting pixels and waits until the server has handled every
    // request sent so far.
    void Sync();
    // Whether the connection to the server broke (the server ended or the link went): the
    // program then ends as after a quit, and should say by its exit status that it did not
    // end of its own will.
    bool ConnectionLost() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace win::x11
