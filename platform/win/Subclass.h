#pragma once

// Subclassing a window whose procedure is a plain function: the window gets one shared procedure
// that finds the window's chain of subclasses (objects with their state) and runs the newest
// first; each passes the message on to the one installed before it and the last to the
// procedure the window had. A subclass comes off in any order; once the last is gone the window
// gets its own procedure back (unless someone set another one over the chain meanwhile, which
// then keeps working through the chain's procedure). A window destroyed first drops its chain at
// WM_NCDESTROY; removing a subclass later touches nothing.
//
// Callers: components that follow a window they do not own (a skinned MDI parent watches its
// client window). A window's subclasses are installed, removed and called on the window's
// thread; the table of chains is shared by all threads and locked.

#include "platform/win/Messages.h"

#include <functional>
#include <memory>

namespace win {

class WindowSubclass {
public:
    using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    WindowSubclass() = default;
    ~WindowSubclass() { Remove(); }
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    // Puts `handler` in front of the window's procedure; false for a window that does not exist.
    bool Install(HWND hwnd, Handler handler);
    void Remove();
    bool Installed() const noexcept { return link_ != nullptr; }
    HWND Window() const noexcept { return hwnd_; }
    // The subclass installed before this one, else the window's own procedure. A subclass that
    // came off (or a window without a chain) hands the message to DefWindowProc.
    LRESULT CallSaved(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const;

    struct Link;

private:
    std::shared_ptr<Link> link_;
    HWND hwnd_;
};

} // namespace win
