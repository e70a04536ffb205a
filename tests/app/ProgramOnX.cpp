/*
 * Runs the real program under a private Xvfb server for the app tests. Start brings up the server
 * and, optionally, a window manager. It starts a simulator process for each port that has a map,
 * writes a settings store that points COM0..COM2 at the simulators' links, and spawns the program
 * with DISPLAY and XDG_CONFIG_HOME aimed at the server and the run folder. It then derives the
 * client origin from the main window's outer rectangle, which MainPoint and MainRect use. The wait
 * helpers poll and give up as soon as the program has exited, and TearDown stops the program
 * before the simulators and only then drops the server.
 */
#include "tests/app/ProgramOnX.h"

#include "platform/gdi/Surface.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace apptest {

namespace {

constexpr const char* kMainTitle = "Tavrinox Live Status";
// The main window's client area as its form lays it out: the title banner, the group column
// and the bottom panel stacked, 992 wide.
constexpr int kMainClientWidth = 992;
// The three stacked heights give 696.
constexpr int kMainClientHeight = 71 + 535 + 90;
// The middle of the Connect button, in the main window's client coordinates.
constexpr win::POINT kConnectCentre { 112, 128 };

// The memcmp spans a's stride times its height, so any padding bytes at the end of each row count
// towards the match as well.
bool Same(const gdi::Surface& a, const gdi::Surface& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height()
        && std::memcmp(a.Bits(), b.Bits(), a.StrideBytes() * size_t(a.Height())) == 0;
}

// Polls every 20 ms without blocking. A true result has also reaped the child.
bool Ended(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

pid_t ProgramOnX::Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
    const std::string& dir, const std::string& output)
{
    // Inherited DISPLAY and XDG_CONFIG_HOME are dropped, so extraEnv's values are the only ones.
    // Simulators, spawned with no extraEnv, get neither.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // envp and argv point into env and argCopy, which must not change until execve. The child's
    // copy of the address space keeps them valid there.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The copy is needed because data() on a const string gives const char*, which argv cannot
    // hold.
    std::vector<std::string> argCopy = args;
    std::vector<char*> argv;
    for (auto& a : argCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before fork so the child can tell whether its parent has already gone.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A test that is killed (a time limit) takes the program and the simulators with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl ran, no death signal will ever come, so the child quits
        // at once.
        if (::getppid() != parent)
            ::_exit(127);
        // The simulators print their device path and requests; the test's output stays readable.
        const std::string to = output.empty() ? "/dev/null" : output;
        // If the output file cannot be opened, standard output stays inherited.
        if (const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); out >= 0)
            ::dup2(out, STDOUT_FILENO);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The result is -1 when fork fails. Start only keeps positive pids.
    return pid;
}

void ProgramOnX::Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // SIGTERM first; after 10 s without an exit, SIGKILL and a blocking wait, so no zombie is
    // left.
    if (!Ended(pid, std::chrono::seconds(10))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

bool ProgramOnX::Start(win::SIZE screen, const std::vector<std::string>& unitMaps, bool withWindowManager)
{
    // A null server means Xvfb could not start. The false result tells the caller to skip.
    server_ = testsupport::XvfbServer::Start(screen);
    if (!server_)
        return false;
    if (withWindowManager)
        windowManager_ = std::make_unique<testsupport::TinyWindowManager>(server_->Name());
    artifacts_ = std::string(TAV_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts_);
    char dir[] = "/tmp/tavrinox-x11-XXXXXX";
    // A missing run folder fails the test but still returns true, so the caller does not mistake
    // it for a skip.
    if (!::mkdtemp(dir)) {
        ADD_FAILURE() << "no run folder";
        return true;
    }
    runDir_ = dir;
    const std::string unitsim = std::string(TAV_BINARY_DIR) + "/tests/support/tav_unitsim";
    std::string store = "# Tavrinox Live Status settings store\nformat=1\n"
                        "[HKEY_CURRENT_USER\\Software\\Brenmarrow Tavrinox\\Ormvale]\n"
                        "\"ConnectionType\"=dword:00000001\n"
                        "[HKEY_CURRENT_USER\\Hardware\\DeviceMap\\SerialComm]\n";
    // All three ports get a store entry. A port without a map points at a link that never appears,
    // which stands for a missing device.
    for (size_t port = 0; port < 3; ++port) {
        const std::string link = runDir_ + "/unit" + std::to_string(port);
        if (port < unitMaps.size() && !unitMaps[port].empty()) {
            const pid_t unit = Spawn(
                { unitsim, "--map", std::string(TAV_SOURCE_DIR) + "/tests/support/data/" + unitMaps[port],
                    "--link", link, "--log" },
                {}, {}, UnitLog(static_cast<int>(port)));
            if (unit > 0)
                units_.push_back(unit);
            // Waits up to 200 × 25 ms = 5 s for the simulator to create its link.
            for (int i = 0; i < 200 && !std::filesystem::exists(link); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            EXPECT_TRUE(std::filesystem::exists(link)) << "the simulated unit on COM" << port << " did not start";
        }
        store += "\"COM" + std::to_string(port) + "\"=\"" + link + "\"\n";
    }
    store += "end\n";
    std::filesystem::create_directories(runDir_ + "/config/tavrinox-live-status");
    std::ofstream(runDir_ + "/config/tavrinox-live-status/registry") << store;
    program_ = Spawn({ std::string(TAV_BINARY_DIR) + "/tavrinox-live-status" },
        { "DISPLAY=" + server_->Name(), "XDG_CONFIG_HOME=" + runDir_ + "/config" }, runDir_);
    EXPECT_GT(program_, 0) << "the program did not start";
    bool up = WaitShown(kMainTitle, true, std::chrono::seconds(60));
    if (auto main = Shown(kMainTitle)) {
        // Assumes equal left, right and bottom frames, with the title bar taking up whatever is
        // left on top. For example, an outer width of 1000 gives a border of 4, and the origin's y
        // is bottom − 4 − 696.
        const int border = (main->rect.right - main->rect.left - kMainClientWidth) / 2;
        clientOrigin_ = { main->rect.left + border, main->rect.bottom - border - kMainClientHeight };
    }
    // Shown and drawn: the Connect button's blue against the grey and white around it.
    up = up && WaitFor([this] {
        const win::COLORREF c = server_->PixelAt(MainPoint(kConnectCentre.x, kConnectCentre.y));
        // COLORREF keeps red in the low byte and blue in bits 16–23. Grey and white have equal
        // channels, so a red–blue gap above 40 means the blue button has been drawn.
        return std::abs(static_cast<int>(c & 0xFF) - static_cast<int>((c >> 16) & 0xFF)) > 40;
    });
    EXPECT_TRUE(up) << "the main window did not come up";
    return true;
}

void ProgramOnX::TearDown()
{
    // Only a program that started and a failing test get a screenshot. Any exception becomes a
    // failure so the processes are still stopped.
    if (program_ > 0 && HasFailure()) {
        try {
            SaveScreenshot("failed");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    Stop(program_);
    for (pid_t unit : units_)
        Stop(unit);
    if (!runDir_.empty())
        std::filesystem::remove_all(runDir_);
    // The window manager is reset before the server, since it was created from the server's name.
    windowManager_.reset();
    server_.reset();
}

std::string ProgramOnX::UnitLog(int port) const
{
    return runDir_ + "/unit" + std::to_string(port) + ".log";
}

size_t ProgramOnX::UnitRequests(int port) const
{
    std::ifstream log(UnitLog(port));
    size_t requests = 0;
    for (std::string line; std::getline(log, line);)
        requests += line.rfind("slave ", 0) == 0 ? 1 : 0;
    return requests;
}

bool ProgramOnX::Running()
{
    int status = 0;
    // waitpid returns 0 while the child runs. Once the child has exited, this call reaps it and
    // later calls return -1, so the result stays false.
    return program_ > 0 && ::waitpid(program_, &status, WNOHANG) == 0;
}

std::optional<testsupport::XvfbServer::ShownWindow> ProgramOnX::Shown(const std::string& title)
{
    std::optional<testsupport::XvfbServer::ShownWindow> found;
    // Keeps the last match, so with several windows of one title the topmost one wins.
    for (auto& w : server_->ShownWindows())
        if (w.title == title)
            found = w;
    return found;
}

bool ProgramOnX::WaitShown(const std::string& title, bool shown, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Shown(title).has_value() != shown) {
        if (std::chrono::steady_clock::now() > end || !Running())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ProgramOnX::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end || !Running())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool ProgramOnX::Looks(const win::RECT& area, const gdi::Surface& as)
{
    return Same(*server_->Screenshot(area), as);
}

bool ProgramOnX::InputHandled(const win::RECT& button, win::POINT away)
{
    const auto plain = server_->Screenshot(button);
    // The pointer goes to the rectangle's centre. The look must change from the unhovered picture
    // before the pointer moves on.
    server_->MoveTo({ (button.left + button.right) / 2, (button.top + button.bottom) / 2 });
    if (!WaitFor([&] { return !Looks(button, *plain); }))
        return false;
    const auto under = server_->Screenshot(button);
    server_->MoveTo(away);
    // The hovered picture becomes the new reference, so the move away counts only once the look
    // changes again.
    return WaitFor([&] { return !Looks(button, *under); });
}

win::POINT ProgramOnX::MainPoint(int x, int y)
{
    return { clientOrigin_.x + x, clientOrigin_.y + y };
}

win::RECT ProgramOnX::MainRect(int left, int top, int right, int bottom)
{
    return { clientOrigin_.x + left, clientOrigin_.y + top, clientOrigin_.x + right, clientOrigin_.y + bottom };
}

void ProgramOnX::SaveScreenshot(const std::string& name)
{
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised test names contain '/', which would otherwise split the file name into
    // folders.
    std::replace(test.begin(), test.end(), '/', '-');
    server_->SaveScreenshotPng(artifacts_ + "/" + test + "-" + name + ".png");
}

} // namespace apptest
