#pragma once

// The base of the end-to-end tests of forms and controls: a private X server (XvfbServer), the
// X11 display on it as the window system's display, and the class framework's application.
// A test's SetUp calls StartX first and returns when server_ is null (skipped: no Xvfb); its
// TearDown, when server_ is set, ends the application and its libraries, then calls StopX.
// Everything runs on the test's thread.

#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Surface.h"
#include "platform/base/Types.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TControl;
}

namespace testsupport {

class X11AppTest : public ::testing::Test {
protected:
    // Starts the server with the given screen, attaches a display to it and initialises the
    // application. Without Xvfb the test is skipped ("Xvfb is not installed: " + purpose) and
    // server_ stays null.
    void StartX(win::SIZE screen, const std::string& purpose);
    // Resets the window system, detaches and closes the display, stops the server.
    void StopX();

    // A few rounds of messages, each followed by the server's handling of what they sent.
    void Pump();
    // Pumps until done (checked after each round) or the limit passes; false on the limit.
    bool PumpUntil(
        const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3));
    // The screen point at the middle of a control.
    static win::POINT Centre(vcl::TControl* c);
    // How many pixels of onX, the server's screen within area, differ from what a display in
    // memory composes of the same windows (the X11 display is attached again afterwards).
    int PixelsUnlikeMemory(const gdi::Surface& onX, const win::RECT& area);

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
};

// Steps of a user inside a modal loop (a menu's), each waiting for its condition: a window-less
// timer of the loop's thread polls them. A step that waits longer than five seconds stops the
// polling and calls giveUp, which should end the loop. One set of steps runs at a time.
class LoopSteps {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    LoopSteps(std::vector<Step> steps, std::function<void()> giveUp);
    ~LoopSteps();
    LoopSteps(const LoopSteps&) = delete;
    LoopSteps& operator=(const LoopSteps&) = delete;

    // Starts polling every 20 ms; call from inside the loop (e.g. the menu's OnPopup).
    static void StartPolling();

    bool TimedOut() const { return timedOut_; }
    // The index of the step waited for (Count() once all ran).
    size_t Next() const { return next_; }
    size_t Count() const { return steps_.size(); }

private:
    static void Poll(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD);

    std::vector<Step> steps_;
    std::function<void()> giveUp_;
    size_t next_ = 0;
    std::chrono::steady_clock::time_point since_;
    bool timedOut_ = false;
};

} // namespace testsupport
