#pragma once

// What the window tree needs of a display, and what a display feeds back. Only top-level
// windows reach the display; child windows live in their top-level window's pixels. The tree
// calls the backend on the thread that owns the window, with no lock of its own held.

#include "platform/base/Types.h"

#include <memory>
#include <optional>
#include <string>

namespace gdi {
class Surface;
class Region;
} // namespace gdi

namespace win {

struct TopLevelState {
    RECT rect; // screen coordinates
    bool visible = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT classStyle = 0; // CS_DROPSHADOW, CS_SAVEBITS ...
    HWND owner;
    const gdi::Region* shape = nullptr; // window coordinates; null: the whole rectangle
    BYTE alpha = 255; // layered windows
    bool perPixelAlpha = false; // the pixels carry premultiplied alpha
    std::optional<COLORREF> colorKey;
    std::string title; // the window text (UTF-8), for the display's own title bar or task list
    // For the display's task list and title bar: WM_SETICON's icons, the big one falling back on
    // the class icon; null where there is none.
    HICON bigIcon, smallIcon;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual void CreateTopLevel(HWND hwnd, const TopLevelState& state) = 0;
    virtual void DestroyTopLevel(HWND hwnd) = 0;
    // Position, size, visibility, shape or layering changed.
    virtual void UpdateTopLevel(HWND hwnd, const TopLevelState& state) = 0;
    // Front to back: every top-level window, visible or not.
    virtual void Restack(const HWND* frontToBack, size_t count) = 0;
    // New pixels in `dirty` (window coordinates); the surface stays shared with the window.
    virtual void Present(HWND hwnd, const std::shared_ptr<gdi::Surface>& pixels, const RECT& dirty) = 0;
    // The calling thread's queue is empty (it is about to wait, or a peek found nothing): a
    // display that holds presented pixels back pushes those of the thread's windows now.
    virtual void Flush() { }
    virtual void SetCursorShape(HCURSOR cursor) = 0;
    virtual SIZE ScreenSize() const = 0;

    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual std::optional<std::string> GetClipboardText() = 0;

    // A descriptor that becomes readable when the display has events, and the call that takes
    // them (delivering input through the calls of DisplayInput.h). -1 when the display has no
    // event source of its own (the headless display delivers synchronously).
    virtual int EventFd() const { return -1; }
    virtual void ProcessEvents() { }

    // The window holding the mouse capture changed (null: none). A display that owns a real
    // pointer grabs it meanwhile, so that input outside the program's windows still comes here.
    // Called without the window system's lock.
    virtual void CaptureChanged(HWND /*capture*/) { }

    // The top-level pop-up is a menu that closes on a press outside it but takes no capture (a
    // toolbar menu; the window system's own menus hold the capture instead). While such a menu
    // is shown, a display that owns a real pointer grabs it, so that a press outside every
    // window of the program still reaches the program: it goes through the mouse hooks of the
    // menu's thread with no window (hit test HTNOWHERE) and then reaches no window. The mark
    // lasts as long as the window and does not move to a display set later.
    virtual void SetMenuWindow(HWND /*hwnd*/) { }
};

// The display in use; the caller keeps it alive until it is replaced or removed (null). A new
// display gets every existing top-level window and sets the monitors from its screen size.
void SetDisplayBackend(DisplayBackend* backend);
DisplayBackend* GetDisplayBackend();

// The pixels of a top-level window (frame included), shared with the window; null for a child
// window or a dead handle. A display uses it to redraw what it lost.
std::shared_ptr<gdi::Surface> GetTopLevelPixels(HWND hwnd);

} // namespace win
