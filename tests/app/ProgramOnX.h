#pragma once

// The real program on a private X server, as a user starts it: its own settings store with
// COM0..COM2 mapped to simulated units (or to nothing, for a missing port), its windows found by
// their titles on the server, keys and clicks given through XTest.

#include "platform/base/Types.h"
#include "platform/gdi/Surface.h"
#include "tests/support/x11/TinyWindowManager.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace apptest {

class ProgramOnX : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the server with the given screen, a simulated unit on every port whose map file is
    // given (an empty name leaves the port's device missing) and the program; false when Xvfb is
    // not installed (the caller skips). Fails the test when the main window does not come up.
    // withWindowManager: a small window manager maps and places the windows, as on a desktop.
    bool Start(win::SIZE screen, const std::vector<std::string>& unitMaps, bool withWindowManager = false);

    // The shown window with this title (the last, topmost, of several), or nullopt.
    std::optional<testsupport::XvfbServer::ShownWindow> Shown(const std::string& title);
    // Waits until the window with this title is shown (or, shown false, gone).
    bool WaitShown(const std::string& title, bool shown = true,
        std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits until done() holds; false when the limit passes first or the program has ended.
    bool WaitFor(
        const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Whether the screen's area looks as the picture does.
    bool Looks(const win::RECT& area, const gdi::Surface& as);
    // Waits until the program has handled the input given so far: the pointer goes onto the
    // button (a rectangle of the screen, not under the pointer now) and on to `away`, and each
    // time the button's look follows, which it does only once the events before have been
    // handled. The button must take the mouse (no modal window over its own) and look otherwise
    // under the pointer.
    bool InputHandled(const win::RECT& button, win::POINT away);
    // A point of the main window given in its client coordinates.
    win::POINT MainPoint(int x, int y);
    // A rectangle of the main window's client area on the screen.
    win::RECT MainRect(int left, int top, int right, int bottom);
    void SaveScreenshot(const std::string& name);
    // Whether the program still runs.
    bool Running();

    // The program's own folder, where its file dialogs open.
    const std::string& RunDir() const { return runDir_; }
    // How many requests the simulated unit on the port has had. The unit counts each before it
    // answers it: once the program has a reply, its request is counted.
    size_t UnitRequests(int port = 0) const;

    std::unique_ptr<testsupport::XvfbServer> server_;
    std::unique_ptr<testsupport::TinyWindowManager> windowManager_;
    std::string artifacts_;

private:
    // output: the file the process's standard output goes to (none: nowhere).
    pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
        const std::string& dir = {}, const std::string& output = {});
    std::string UnitLog(int port) const;
    static void Stop(pid_t pid);

    std::string runDir_;
    std::vector<pid_t> units_;
    pid_t program_ = -1;
    win::POINT clientOrigin_ {};
};

} // namespace apptest
