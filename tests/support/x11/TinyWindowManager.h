#pragma once

// A window manager small enough for tests: on a private server (XvfbServer) it takes the root
// window's SubstructureRedirect, so that the program's map and configure requests and its
// _NET_WM_STATE / WM_CHANGE_STATE messages come here. It honours them as a window manager does
// (mapping, iconifying, keeping _NET_WM_STATE and WM_STATE), notes each state request, and lets
// the test play the user who minimizes, maximizes or restores a window through it. Events are
// served on a thread of its own until the object ends.

#include "platform/base/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class TinyWindowManager {
public:
    // Throws rtl::Exception when the server cannot be reached or another window manager runs.
    explicit TinyWindowManager(const std::string& displayName);
    ~TinyWindowManager();
    TinyWindowManager(const TinyWindowManager&) = delete;
    TinyWindowManager& operator=(const TinyWindowManager&) = delete;

    // The state requests received so far, one line each: "WM_CHANGE_STATE Iconic" or
    // "_NET_WM_STATE add _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ".
    std::vector<std::string> Requests();

    // As if the user clicked the window manager's buttons.
    void Iconify(unsigned long xwindow);
    void Maximize(unsigned long xwindow, const win::RECT& screen);
    void Restore(unsigned long xwindow, const win::RECT& screen);

    bool IsMapped(unsigned long xwindow);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace testsupport
