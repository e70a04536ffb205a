/*
 * Checks the emulated Windows-folder, system-folder and temp-path queries: folders set in code
 * answer until reset, defaults otherwise come from environment variables, and short buffers follow
 * the usual convention of returning the size needed including the terminator. Ask turns a query
 * into a string using the length the call returns.
 */
#include "platform/base/Directories.h"

#include "platform/base/Environment.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace win;

namespace {

// On success the returned count excludes the terminator, so it is used directly as the string
// length.
std::string Ask(UINT (*fn)(char*, UINT))
{
    char buffer[260];
    const UINT n = fn(buffer, sizeof buffer);
    return std::string(buffer, n);
}

} // namespace

TEST(Directories, SetFoldersAnswerUntilReset)
{
    SetWindowsDirectory("/opt/w");
    SetSystemDirectory("/opt/s");
    EXPECT_EQ(Ask(GetWindowsDirectoryA), "/opt/w");
    EXPECT_EQ(Ask(GetSystemDirectoryA), "/opt/s");
    ResetEnvironment();
    EXPECT_NE(Ask(GetWindowsDirectoryA), "/opt/w");
    // After a reset the system folder falls back to its fixed default.
    EXPECT_EQ(Ask(GetSystemDirectoryA), "/usr/share/tavrinox-live-status");
}

TEST(Directories, DefaultsFollowTheEnvironment)
{
    // Clears the folders set in code so the environment variables below are read.
    ResetDirectories();
    ::setenv("XDG_DATA_HOME", "/data", 1);
    ::setenv("TAV_SYSTEM_DIR", "/sys-themes", 1);
    // The Windows folder defaults to a subfolder of XDG_DATA_HOME; TAV_WINDOWS_DIR, set below,
    // takes precedence over it.
    EXPECT_EQ(Ask(GetWindowsDirectoryA), "/data/tavrinox-live-status");
    EXPECT_EQ(Ask(GetSystemDirectoryA), "/sys-themes");
    ::setenv("TAV_WINDOWS_DIR", "/win", 1);
    EXPECT_EQ(Ask(GetWindowsDirectoryA), "/win");
    ::unsetenv("TAV_WINDOWS_DIR");
    ::unsetenv("TAV_SYSTEM_DIR");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(Directories, ShortBufferGetsTheSizeNeeded)
{
    SetWindowsDirectory("/abc");
    char small[4] = { 'x', 'x', 'x', 'x' };
    // "/abc" needs 5 bytes with its terminator; a 4-byte buffer gets that size back and is left
    // untouched.
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 5u);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), 5u);
    char exact[5];
    // A buffer that just fits returns the 4 characters written.
    EXPECT_EQ(GetWindowsDirectoryA(exact, sizeof exact), 4u);
    EXPECT_STREQ(exact, "/abc");
    ResetDirectories();
}

TEST(Directories, TempPathIsPrivateAndStable)
{
    char first[260], second[260];
    const DWORD n = GetTempPathA(sizeof first, first);
    ASSERT_GT(n, 1u);
    // The temp path ends with '/', comes back the same on a second call and names a directory with
    // mode 0700 owned by the current user.
    EXPECT_EQ(first[n - 1], '/');
    ASSERT_EQ(GetTempPathA(sizeof second, second), n);
    EXPECT_STREQ(first, second);
    struct stat st { };
    ASSERT_EQ(::stat(first, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}
