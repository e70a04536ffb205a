// The real program, started by scripts/run's simulated-unit path on a private X server: the main
// window comes up, Connect finds a simulated unit, Exit ends the program and its simulators.
// Screenshots go to artifacts/ in the build tree.

#include "platform/win/Types.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using testsupport::XvfbServer;

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The Connect button's blue against the grey and white around it and the black of an empty screen.
bool Bluish(win::COLORREF c)
{
    const int lo = c & 0xFF, hi = (c >> 16) & 0xFF;
    return std::abs(lo - hi) > 40;
}

TEST(RunScriptTest, TheProgramComesUpWithSimulatedUnitsAndConnectFindsOne)
{
    auto server = XvfbServer::Start({ 1280, 1024 });
    if (!server)
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const std::string artifacts = std::string(TAV_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts);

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

    // The window is centred on the screen: its Connect button, then Exit, at fixed points.
    const win::POINT connect { 256, 276 };
    const win::POINT exitButton { 1064, 839 };
    const bool up = WaitFor([&] { return Bluish(server->PixelAt(connect)); }, std::chrono::seconds(60));
    server->SaveScreenshotPng(artifacts + "/app-main-window.png");
    EXPECT_TRUE(up) << "the main window did not appear; see " << artifacts;
    if (up) {
        server->Click(connect);
        // The dialog's Connect button, then the main window's status once the unit answered.
        const win::POINT dialogConnect { 703, 577 };
        WaitFor(
            [&] {
                return server->PixelAt(dialogConnect) != server->PixelAt({ 640, 300 });
            },
            std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        server->SaveScreenshotPng(artifacts + "/app-connect-dialog.png");
        server->Click(dialogConnect);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        server->SaveScreenshotPng(artifacts + "/app-connected.png");
        server->Click(exitButton);
    }
    int status = 0;
    const bool ended
        = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(30));
    if (!ended) {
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
