/*
 * Answers the folder queries by working out a path and copying it through one shared helper, all
 * under one mutex. The Windows and System folders come from a test override when one is set, else
 * from environment variables with fixed fallbacks. They are worked out again on each call, so a
 * changed variable shows at once. The temporary folder is created once with mkdtemp, remembered
 * for the life of the process, and registered for removal at exit.
 */
#include "platform/base/Directories.h"

#include "platform/base/Kernel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace win {

namespace {

std::mutex mutex;
// An override holding an empty path makes the query fail with ERROR_PATH_NOT_FOUND instead of
// falling back to the default.
std::optional<std::string> windowsOverride, systemOverride;
std::string tempDir;

std::string FromEnv(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty string, which the callers treat as
    // absent.
    return value && *value ? std::string(value) : std::string();
}

std::string DefaultWindowsDirectory()
{
    if (std::string dir = FromEnv("TAV_WINDOWS_DIR"); !dir.empty())
        return dir;
    if (std::string data = FromEnv("XDG_DATA_HOME"); !data.empty())
        return data + "/tavrinox-live-status";
    if (std::string home = FromEnv("HOME"); !home.empty())
        return home + "/.local/share/tavrinox-live-status";
    return "/usr/share/tavrinox-live-status";
}

std::string DefaultSystemDirectory()
{
    if (std::string dir = FromEnv("TAV_SYSTEM_DIR"); !dir.empty())
        return dir;
    return "/usr/share/tavrinox-live-status";
}

void RemoveTempDir()
{
    if (!tempDir.empty())
        ::rmdir(tempDir.c_str()); // only when empty; what is left in it is somebody's to keep
}

UINT Answer(const std::string& path, char* buffer, UINT size)
{
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // For "/tmp", 5 bytes are needed: a size of 4 answers 5 and copies nothing, and a size of 5
    // copies "/tmp" with its zero and answers 4.
    const auto needed = static_cast<UINT>(path.size() + 1);
    // A null buffer answers the size needed, so a caller can ask for the size first.
    if (!buffer || size < needed)
        return needed;
    std::memcpy(buffer, path.c_str(), needed);
    return needed - 1;
}

} // namespace

UINT GetWindowsDirectoryA(char* buffer, UINT size)
{
    std::lock_guard lock(mutex);
    return Answer(windowsOverride ? *windowsOverride : DefaultWindowsDirectory(), buffer, size);
}

UINT GetSystemDirectoryA(char* buffer, UINT size)
{
    std::lock_guard lock(mutex);
    return Answer(systemOverride ? *systemOverride : DefaultSystemDirectory(), buffer, size);
}

DWORD GetTempPathA(DWORD size, char* buffer)
{
    std::lock_guard lock(mutex);
    if (tempDir.empty()) {
        std::string base = FromEnv("TMPDIR");
        if (base.empty())
            base = "/tmp";
        // mkdtemp replaces the six X's in place, which is why the pattern must be a writable
        // string.
        std::string pattern = base + "/tavrinox-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            // tempDir stays empty on failure, so the next call tries to create the folder again.
            SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
            return 0;
        }
        tempDir = pattern;
        // Registered only once, because this branch runs only while tempDir is empty, and a
        // success fills it for good.
        std::atexit(RemoveTempDir);
    }
    // The slash is added only to the answer, so tempDir itself stays a plain directory path for
    // rmdir.
    return Answer(tempDir + "/", buffer, size);
}

void SetWindowsDirectory(const std::string& path)
{
    std::lock_guard lock(mutex);
    windowsOverride = path;
}

void SetSystemDirectory(const std::string& path)
{
    std::lock_guard lock(mutex);
    systemOverride = path;
}

void ResetDirectories()
{
    std::lock_guard lock(mutex);
    windowsOverride.reset();
    systemOverride.reset();
}

} // namespace win
