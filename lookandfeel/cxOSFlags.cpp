/*
 * Answers operating-system family and version questions from GetVersionEx, queried again on each
 * call. Version() gives a zeroed record when the call fails. Nt tests the platform id that every
 * NT check shares.
 */
#include "lookandfeel/cxOSFlags.h"

#include "platform/base/Version.h"

namespace lookandfeel {

namespace {

win::OSVERSIONINFO Version()
{
    win::OSVERSIONINFO v;
    if (!win::GetVersionEx(&v))
        v = {};
    return v;
}

bool Nt(const win::OSVERSIONINFO& v)
{
    return v.dwPlatformId == win::VER_PLATFORM_WIN32_NT;
}

} // namespace

bool IsWin95X()
{
    // A failed query also lands here, because the zeroed record has platform 0.
    const win::OSVERSIONINFO v = Version();
    // Win32s is platform 0.
    return v.dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS || v.dwPlatformId == 0;
}

bool IsWinNT()
{
    const win::OSVERSIONINFO v = Version();
    return Nt(v) && v.dwMajorVersion >= 4;
}

bool IsWin2KOrXP()
{
    const win::OSVERSIONINFO v = Version();
    return Nt(v) && v.dwMajorVersion >= 5;
}

bool IsWinXP()
{
    const win::OSVERSIONINFO v = Version();
    // Version 5.1 gives true and 5.0 gives false, because the minor version must be above 0.
    return Nt(v) && v.dwMajorVersion >= 5 && v.dwMinorVersion > 0;
}

bool IsWinVista()
{
    // The platform id is not checked, unlike the NT tests.
    return Version().dwMajorVersion >= 6;
}

} // namespace lookandfeel
