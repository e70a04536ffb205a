// The real program's exit status as a script that supervises it sees it: 0 when the user ends it,
// with nothing said, 1 when its X display goes away under it (the program still closes in order
// and says why, in one line).

#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The program on the server, with a settings store of its own and its output in a file.
pid_t StartProgram(const XvfbServer& server, const std::string& runDir)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + server.Name());
    env.push_back("XDG_CONFIG_HOME=" + runDir + "/config");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::string(TAV_BINARY_DIR) + "/tavrinox-live-status";
    std::vector<char*> argv { program.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = runDir + "/output";
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The program's exit status, or nullopt when it did not end by itself within the limit (it is
// then killed).
std::optional<int> ExitStatus(pid_t pid, std::chrono::seconds limit)
{
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the program wrote on its output and error output, without what the font library says
// about the machine's font configuration.
std::string ProgramOutput(const std::string& path)
{
    std::ifstream file(path);
    std::string output;
    for (std::string line; std::getline(file, line);)
        if (line.rfind("Fontconfig ", 0) != 0)
            output += line + "\n";
    return output;
}

TEST(ProgramExit, TheExitStatusSaysWhetherTheUserEndedTheProgramOrItsDisplayWentAway)
{
    if (!XvfbServer::Available())
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    struct Ending {
        const char* what;
        bool serverGoes; // else the user closes the main window
        int status;
        bool saysWhy; // else the program's output stays empty
    };
    const Ending endings[] = {
        { "the user closes the main window", false, 0, false },
        { "the X server goes away", true, 1, true },
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        auto server = XvfbServer::Start({ 1024, 768 });
        ASSERT_TRUE(server);
        char dir[] = "/tmp/tavrinox-exit-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        const std::string runDir = dir;
        std::filesystem::create_directories(runDir + "/config");
        const std::string says
            = e.saysWhy ? "The connection to the X display " + server->Name() + " was lost.\n" : "";
        const pid_t pid = StartProgram(*server, runDir);
        ASSERT_GT(pid, 0) << "the program did not start";
        std::optional<XvfbServer::ShownWindow> main;
        const bool up = WaitFor(
            [&] {
                for (const auto& w : server->ShownWindows())
                    if (w.title == "Tavrinox Live Status")
                        main = w;
                return main.has_value();
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(up) << "the main window did not come up";
        if (up) {
            if (e.serverGoes)
                server.reset();
            else
                server->RequestClose(main->xwindow);
        }
        const std::optional<int> status = ExitStatus(pid, std::chrono::seconds(up ? 60 : 1));
        EXPECT_TRUE(status.has_value()) << "the program did not end by itself";
        if (up && status) {
            EXPECT_EQ(*status, e.status);
        }
        // Nothing else: no error, no warning, no sanitizer's report.
        EXPECT_EQ(ProgramOutput(runDir + "/output"), says);
        std::filesystem::remove_all(runDir);
    }
}

} // namespace
