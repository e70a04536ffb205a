#pragma once

// A private X server (Xvfb) for end-to-end tests: it starts on a display number nobody uses and
// stops with the object. Screenshots come from the server's own screen (XGetImage of the root
// window); input goes in through XTest, as if a user moved the pointer and typed.

#include "platform/gdi/Surface.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class XvfbServer {
public:
    // Null when Xvfb is not installed (the caller skips and says so: "Xvfb is not installed",
    // which makes ctest count the program as skipped); throws rtl::Exception when it is installed
    // but does not come up within a few seconds, and when it is missing under CI (CI=true).
    // screens > 1: that many screens of the given size joined by Xinerama (Xvfb puts each of them
    // at the origin of the one desktop).
    static std::unique_ptr<XvfbServer> Start(win::SIZE screen = { 1024, 768 }, int screens = 1);
    static bool Available(); // throws as Start does when missing under CI
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Name() const { return name_; } // ":N"
    win::SIZE ScreenSize() const { return screen_; }

    // The whole screen as the server shows it now (after everything sent to it was handled).
    std::unique_ptr<gdi::Surface> Screenshot();
    // A part of it (screen coordinates, e.g. a window's rectangle), for comparing with a golden
    // picture (EXPECT_GOLDEN) or with what the headless display draws; what lies off the
    // screen is black.
    std::unique_ptr<gdi::Surface> Screenshot(const win::RECT& area);
    void SaveScreenshotPng(const std::string& path);
    // The colour at one point of the screen.
    win::COLORREF PixelAt(win::POINT p);

    void MoveTo(win::POINT p);
    // button: 1 left, 2 middle, 3 right, 4/5 wheel.
    void Click(win::POINT p, int button = 1);
    void ButtonDown(int button);
    void ButtonUp(int button);
    // A key by its X key symbol name ("a", "Return", "Shift_L", "eacute", "dead_acute" ...),
    // pressed and released. A symbol the keyboard lacks is first put on a free key.
    void PressKey(const std::string& keysymName);
    void KeyDown(const std::string& keysymName);
    void KeyUp(const std::string& keysymName);
    // Types text, one key per character. A capital or a symbol on a shifted key is typed with
    // Shift held, as a user types it: the key alone gives its unshifted character.
    void Type(const std::string& text);

    // Asks the window to close as a window manager's close box does (WM_DELETE_WINDOW).
    void RequestClose(unsigned long xwindow);
    // Gives the keyboard focus to a window as a window manager would; 0: to the root window.
    void FocusWindow(unsigned long xwindow);
    // Moves and sizes a window as a window manager would (screen coordinates).
    void MoveWindow(unsigned long xwindow, const win::RECT& r);
    // Publishes a work area as a window manager does (_NET_WORKAREA on the root window).
    void SetWorkArea(const win::RECT& work);
    // A window property of 32-bit items (CARDINAL, ATOM, WINDOW ...); empty when it is not set.
    std::vector<long> Property32(unsigned long xwindow, const std::string& name);
    // A window property of 8-bit items (a title); nullopt when it is not set.
    std::optional<std::string> PropertyText(unsigned long xwindow, const std::string& name);
    std::string AtomName(long atom);
    // A window shown on the screen: a viewable child of the root window, where it stands and its
    // title (WM_NAME; empty without one).
    struct ShownWindow {
        unsigned long xwindow = 0;
        win::RECT rect {};
        std::string title;
        bool overrideRedirect = false;
    };
    // The windows shown now, bottom to top.
    std::vector<ShownWindow> ShownWindows();
    // Whether the X window is an override-redirect window (placed and stacked by its program).
    bool IsOverrideRedirect(unsigned long xwindow);
    // The X window's depth in bits (32: a window with an alpha channel).
    int WindowDepth(unsigned long xwindow);
    // The pixel value the X window itself holds at a point of it (with its alpha byte where it
    // has one), as a compositor would read it.
    uint32_t WindowPixel(unsigned long xwindow, win::POINT p);
    // Claims (or gives up) the compositing manager's selection, as a compositor that starts
    // (or stops) does; nothing is composited, programs only see that a compositor runs.
    void ClaimCompositor(bool claim);
    // The text the CLIPBOARD owner offers (UTF-8), asked from this helper's own connection.
    std::optional<std::string> ClipboardText(int timeoutMs = 2000);
    // Takes the CLIPBOARD with this text, served until another owner takes it or the object ends
    // (serving runs on a thread of its own).
    void OwnClipboard(const std::string& text);

private:
    XvfbServer() = default;
    unsigned KeycodeOf(const std::string& keysymName);
    struct Connection;
    struct Owner;
    pid_t pid_ = -1;
    std::string name_;
    win::SIZE screen_ {};
    std::unique_ptr<Connection> x_;
    std::unique_ptr<Owner> owner_;
    std::map<unsigned long, unsigned> remapped_; // key symbols put on free keys, by symbol
};

} // namespace testsupport
