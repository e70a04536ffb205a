#pragma once

// The operating-system version the libraries test: NT 5.1 throughout.

#include "platform/base/Types.h"

namespace win {

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFO) == 148, "callers size the record as 148 bytes");

// FALSE with ERROR_INSUFFICIENT_BUFFER when the size field is not the record's.
BOOL GetVersionEx(OSVERSIONINFO* info);
// Major version in the low byte, minor in the next, build in the high word (NT: top bit clear).
DWORD GetVersion();

// Tests of version-dependent code may report another version until ResetVersion.
void SetReportedVersion(DWORD platform, DWORD major, DWORD minor, DWORD build);
void ResetVersion();

} // namespace win
