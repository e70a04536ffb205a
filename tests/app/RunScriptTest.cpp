// The real program, started by scripts/run's simulated-unit path on a private X server and driven
// by synthetic input: the main window comes up, Connect finds two simulated units and reads them,
// a group button shows its page, keys typed into its Poll Interval row (the first keys the program
// gets) change its text, the file menu's Save writes that unit's settings file, Exit ends the
// program and its simulators. Screenshots go to artifacts/ in the build tree.
//
// Each step waits for what the next one needs (a window shown or gone, the page a read ends with,
// the edit's text), never for a still screen: a caret blinks, and a busy machine may draw late.

#include "devicelink/RegisterDataStore.h"
#include "platform/base/Types.h"
#include "platform/gdi/Surface.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using testsupport::XvfbServer;
using Clock = std::chrono::steady_clock;

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The Connect button's blue against the grey and white around it and the black of an empty screen.
bool Bluish(win::COLORREF c)
{
    const int lo = c & 0xFF, hi = (c >> 16) & 0xFF;
    return std::abs(lo - hi) > 40;
}

bool Same(const gdi::Surface& a, const gdi::Surface& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height()
        && std::memcmp(a.Bits(), b.Bits(), a.StrideBytes() * size_t(a.Height())) == 0;
}

bool IsShown(XvfbServer& server, const std::string& title)
{
    for (const auto& w : server.ShownWindows())
        if (w.title == title)
            return true;
    return false;
}

// Menus are override-redirect windows.
bool MenuShown(XvfbServer& server)
{
    for (const auto& w : server.ShownWindows())
        if (w.overrideRedirect)
            return true;
    return false;
}

// What the text area of an edit shows, told apart from its blinking caret: a caret is one column
// of ink, a character several; a selection is a block of the highlight's blue behind white text.
struct EditText {
    int selected = 0; // pixels of the selection's blue
    int inkColumns = 0; // columns that hold ink (text or the caret)

    bool Selection() const { return selected > 20; }
    bool Characters() const { return !Selection() && inkColumns > 2; }
    bool Nothing() const { return !Selection() && inkColumns <= 2; }
};

EditText ReadEdit(XvfbServer& server, const win::RECT& area)
{
    const auto s = server.Screenshot(area);
    EditText t;
    for (int x = 0; x < s->Width(); ++x) {
        bool ink = false;
        for (int y = 0; y < s->Height(); ++y) {
            const gdi::Pixel p = s->At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (b > r + 50 && b > g + 40)
                ++t.selected;
            else if (r + g + b < 3 * 160)
                ink = true;
        }
        t.inkColumns += ink ? 1 : 0;
    }
    return t;
}

bool IsWhite(win::COLORREF c)
{
    return (c & 0xFFFFFF) == 0xFFFFFF;
}

TEST(RunScriptTest, TheProgramComesUpWithSimulatedUnitsAndAUserConnectsTwoShowsAGroupTypesAndSaves)
{
    auto server = XvfbServer::Start({ 1280, 1024 });
    if (!server)
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const std::string artifacts = std::string(TAV_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts);
    // Runs side by side (a loaded machine) save a file each.
    const std::string saved = artifacts + "/app-saved-" + std::to_string(::getpid()) + ".ruv";
    std::filesystem::remove(saved);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("DISPLAY=" + server->Name());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string script = std::string(TAV_SOURCE_DIR) + "/scripts/run";
    std::string buildDir = TAV_BINARY_DIR;
    std::vector<char*> argv { const_cast<char*>("bash"), script.data(), const_cast<char*>("--build-dir"),
        buildDir.data(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawnp(&pid, "bash", nullptr, nullptr, argv.data(), envp.data()), 0);

    // The window is centred on the screen, so its controls lie at fixed points.
    const win::POINT connect { 256, 301 };
    const win::POINT fileButton { 256, 261 };
    const win::POINT firstGroup { 248, 376 };
    const win::POINT exitButton { 1064, 839 };
    const win::POINT dialogConnect { 703, 577 };
    const win::POINT unitsUp { 576, 561 };
    const win::POINT saveEntry { 292, 304 };
    // The first edit of a unit's first page (Airflow Setpoint), shown once the first read has ended.
    const win::POINT firstPageEdit { 585, 352 };
    const win::POINT pollInterval { 327, 797 };
    const win::RECT pollIntervalText { 261, 789, 395, 805 };
    const bool up = WaitFor([&] { return Bluish(server->PixelAt(connect)); }, std::chrono::seconds(60));
    server->SaveScreenshotPng(artifacts + "/app-main-window.png");
    EXPECT_TRUE(up) << "the main window did not appear; see " << artifacts;
    if (up) {
        server->Click(connect);
        EXPECT_TRUE(WaitFor([&] { return IsShown(*server, "Connect"); }, std::chrono::seconds(20)))
            << "the connect dialog did not come up";
        server->Click(unitsUp);
        server->SaveScreenshotPng(artifacts + "/app-connect-dialog.png");
        // The units are read again 30 s after a read of them ends: not within 30 s from here.
        const auto connectedAt = Clock::now();
        server->Click(dialogConnect);
        EXPECT_TRUE(WaitFor([&] { return !IsShown(*server, "Connect"); }, std::chrono::seconds(20)));
        // Two units over paced lines: the first read takes a while, then the first page shows.
        EXPECT_TRUE(
            WaitFor([&] { return IsWhite(server->PixelAt(firstPageEdit)); }, std::chrono::seconds(90)))
            << "the first read did not end with the unit's first page";
        server->SaveScreenshotPng(artifacts + "/app-connected.png");
        server->Click(firstGroup);
        // The group's page: its Poll Interval row shows the value read from the unit.
        EXPECT_TRUE(WaitFor(
            [&] {
                return IsWhite(server->PixelAt(pollInterval))
                    && ReadEdit(*server, pollIntervalText).Characters();
            },
            std::chrono::seconds(20)))
            << "the group's page did not show its Poll Interval";
        const auto unitsValue = server->Screenshot(pollIntervalText);
        server->SaveScreenshotPng(artifacts + "/app-group.png");
        // Typed characters reach the page's Poll Interval edit (the first keys the program gets):
        // with its text selected, a digit replaces it, Backspace takes it back, then a new value.
        server->Click(pollInterval);
        server->KeyDown("Control_L");
        server->PressKey("a");
        server->KeyUp("Control_L");
        EXPECT_TRUE(WaitFor(
            [&] { return ReadEdit(*server, pollIntervalText).Selection(); }, std::chrono::seconds(20)))
            << "the edit's text is not selected for typing over";
        server->Type("7");
        EXPECT_TRUE(WaitFor(
            [&] { return ReadEdit(*server, pollIntervalText).Characters(); }, std::chrono::seconds(20)))
            << "a typed digit did not reach the edit";
        server->PressKey("BackSpace");
        EXPECT_TRUE(
            WaitFor([&] { return ReadEdit(*server, pollIntervalText).Nothing(); }, std::chrono::seconds(20)))
            << "Backspace did not reach the edit";
        server->Type("45");
        EXPECT_TRUE(WaitFor(
            [&] { return ReadEdit(*server, pollIntervalText).Characters(); }, std::chrono::seconds(20)));
        server->SaveScreenshotPng(artifacts + "/app-typed.png");
        server->PressKey("Tab");
        server->Click(fileButton);
        EXPECT_TRUE(WaitFor([&] { return MenuShown(*server); }, std::chrono::seconds(20)))
            << "the file menu did not open";
        server->SaveScreenshotPng(artifacts + "/app-file-menu.png");
        server->Click(saveEntry);
        EXPECT_TRUE(WaitFor([&] { return IsShown(*server, "Save Settings..."); }, std::chrono::seconds(20)))
            << "the save dialog did not come up";
        server->SaveScreenshotPng(artifacts + "/app-save-dialog.png");
        // The name box has the focus: a full path names the file wherever the dialog stands.
        server->Type(saved);
        server->PressKey("Return");
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); }, std::chrono::seconds(20)));
        const auto savedBy = Clock::now();
        EXPECT_TRUE(WaitFor([&] { return !IsShown(*server, "Save Settings..."); }, std::chrono::seconds(20)));
        server->SaveScreenshotPng(artifacts + "/app-saved.png");
        // The file holds the unit whose page is shown (the first, not the one connected last),
        // with the values read from it and the one typed.
        std::ifstream file(saved);
        const std::string text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        EXPECT_EQ(text.rfind("<?xml", 0), 0u);
        EXPECT_NE(text.find("<device name=\"Tavrinox AV400\" device_id=\"41\">"), std::string::npos);
        EXPECT_NE(text.find("value=\"41\" register=\"27\""), std::string::npos);
        const bool typed = text.find("value=\"45\" register=\"60\"") != std::string::npos;
        const bool unitsOwn = text.find("value=\"5\" register=\"60\"") != std::string::npos;
        const auto reReadDue
            = connectedAt + std::chrono::milliseconds(devicelink::TRegisterDataStore::kReadAgainIntervalMs);
        const auto took = std::chrono::duration_cast<std::chrono::seconds>(savedBy - connectedAt).count();
        if (savedBy < reReadDue) {
            // No read since the first: the file has what the page showed, the value typed.
            EXPECT_TRUE(typed) << "the typed Poll Interval is not in the file saved " << took
                               << " s after Connect";
        } else {
            // A machine this slow may have let the units be read again between the Tab and the
            // save, which brings back the unit's own value: then the page shows it as well.
            EXPECT_TRUE(typed || unitsOwn) << "the file holds neither the typed Poll Interval nor the unit's";
            if (!typed) {
                EXPECT_TRUE(WaitFor([&] { return Same(*server->Screenshot(pollIntervalText), *unitsValue); },
                    std::chrono::seconds(20)))
                    << "the file holds the unit's Poll Interval, the page does not";
            }
        }
        std::filesystem::remove(saved);
        server->Click(exitButton);
    }
    int status = 0;
    const bool ended
        = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(30));
    if (!ended) {
        // What held the program: a message box, a dialog left open.
        server->SaveScreenshotPng(artifacts + "/app-exit-failed.png");
        // TERM lets the script stop the program and its simulators.
        ::kill(pid, SIGTERM);
        if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(10))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    EXPECT_TRUE(ended) << "Exit did not end the program";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
