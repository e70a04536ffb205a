/*
 * Opens a file or address by starting xdg-open with the file as its only argument. The opener is
 * started through a spawner that a test installed with SetShellSpawner, or else through
 * posix_spawnp. A detached thread reaps each opener that posix_spawnp starts, so none stays a
 * zombie. DesktopOpenerInstalled separately answers whether such an opener exists, by walking PATH
 * itself.
 */
#include "platform/base/Shell.h"

#include "platform/rtl/Utf8.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <thread>

extern char** environ;

namespace win {

namespace {

bool SpawnDetached(const std::vector<std::string>& argv)
{
    // posix_spawnp takes non-const char pointers but does not write through them; the vector ends
    // with the null pointer that the argument list needs.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // The opener may run as long as what it opened; reap it whenever it ends.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
    return true;
}

// Starts empty, so ShellExecuteA uses SpawnDetached until a spawner is set.
ShellSpawner& Spawner()
{
    static ShellSpawner spawner;
    return spawner;
}

} // namespace

bool DesktopOpenerInstalled()
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    // Tries each colon-separated entry in turn: for "/usr/bin::/bin" it tries /usr/bin, then .,
    // then /bin, and answers false after the last.
    while (true) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // An empty entry is the current directory.
        const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/xdg-open";
        if (std::error_code ec; std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

HINSTANCE ShellExecuteA(
    HWND, const char* operation, const char* file, const char* parameters, const char* directory, int)
{
    if (operation && *operation && !rtl::SameText(operation, "open"))
        return HINSTANCE(SE_ERR_NOASSOC);
    if ((parameters && *parameters) || (directory && *directory))
        return HINSTANCE(SE_ERR_NOASSOC);
    if (!file || !*file)
        return HINSTANCE(SE_ERR_FNF);
    const std::vector<std::string> argv { "xdg-open", file };
    const bool started = Spawner() ? Spawner()(argv) : SpawnDetached(argv);
    // 42 lies above 32, as the header promises for a started opener; a failed start reports
    // SE_ERR_FNF.
    return HINSTANCE(started ? 42 : SE_ERR_FNF);
}

void SetShellSpawner(ShellSpawner spawner)
{
    Spawner() = std::move(spawner);
}

} // namespace win
