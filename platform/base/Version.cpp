/*
 * Keeps one process-wide reported operating-system version behind a mutex and gives it out in two
 * forms: a filled OSVERSIONINFO record and a packed DWORD. Tests can replace the values with
 * SetReportedVersion, and ResetVersion restores NT 5.1 build 2600. Every accessor locks the same
 * mutex, so a reader never sees a version that is only partly written.
 */
#include "platform/base/Version.h"

#include "platform/base/Kernel.h"

#include <cstring>
#include <mutex>

namespace win {

namespace {

struct VersionState {
    std::mutex mutex;
    DWORD platform = VER_PLATFORM_WIN32_NT;
    DWORD major = 5;
    DWORD minor = 1;
    DWORD build = 2600;
};

VersionState& TheVersion()
{
    // A function-local static is built on its first call, so callers that run during static
    // initialization still find it ready.
    static VersionState state;
    return state;
}

} // namespace

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    // A null record, or one whose size field is not 148 bytes, is rejected before any field is
    // written.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    VersionState& s = TheVersion();
    std::lock_guard lock(s.mutex);
    info->dwMajorVersion = s.major;
    info->dwMinorVersion = s.minor;
    info->dwBuildNumber = s.build;
    info->dwPlatformId = s.platform;
    // The whole buffer is cleared first, so every byte after the copied text is zero.
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strcpy(info->szCSDVersion, "Service Pack 2");
    return TRUE;
}

DWORD GetVersion()
{
    VersionState& s = TheVersion();
    std::lock_guard lock(s.mutex);
    // Example: 5.1 build 2600 packs to 0x0A280105. The build is masked to 15 bits, so it can never
    // set the top bit, which is reserved for non-NT platforms.
    DWORD v = (s.major & 0xFF) | ((s.minor & 0xFF) << 8) | ((s.build & 0x7FFF) << 16);
    if (s.platform != VER_PLATFORM_WIN32_NT)
        v |= 0x80000000u;
    return v;
}

void SetReportedVersion(DWORD platform, DWORD major, DWORD minor, DWORD build)
{
    VersionState& s = TheVersion();
    std::lock_guard lock(s.mutex);
    s.platform = platform;
    s.major = major;
    s.minor = minor;
    s.build = build;
}

void ResetVersion()
{
    SetReportedVersion(VER_PLATFORM_WIN32_NT, 5, 1, 2600);
}

} // namespace win
