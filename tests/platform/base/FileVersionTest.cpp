/*
 * Checks the emulated version-resource calls: only the program's own file has a version block,
 * which carries the version given to SetFileVersion and answers the root query "\\" with a
 * VS_FIXEDFILEINFO but offers no string table. TearDown resets the version so it cannot leak
 * between tests.
 */
#include "platform/base/FileVersion.h"
#include "platform/base/Kernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace win;

struct FileVersionTest : ::testing::Test {
    void TearDown() override { ResetFileVersion(); }
};

TEST_F(FileVersionTest, TheProgramFileAnswersTheCompiledInVersionThroughTheRootBlock)
{
    // Each pair of parts shares a 32-bit field: 1 and 2 become 0x00010002, 3 and 4 become
    // 0x00030004.
    SetFileVersion(1, 2, 3, 4);
    const std::string program = ProgramFileName();
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &handle);
    ASSERT_GT(size, 0u);
    // The handle output is set to 0 even though 99 was passed in.
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), handle, size, block.data()));
    void* value = nullptr;
    unsigned len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &len));
    ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(info->dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(info->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(info->dwFileVersionLS, 0x00030004u);
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo", &value, &len));
}

TEST_F(FileVersionTest, OtherFilesHaveNoVersionAndShortBuffersAreRefused)
{
    struct Case {
        const char* file;
        DWORD error;
    };
    // A missing file reports ERROR_FILE_NOT_FOUND, while an existing file without version data
    // reports ERROR_RESOURCE_TYPE_NOT_FOUND.
    for (const Case& c : { Case { "/etc/hostname-that-is-not-here", ERROR_FILE_NOT_FOUND },
             Case { "/proc/self/status", ERROR_RESOURCE_TYPE_NOT_FOUND } }) {
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeA(c.file, nullptr), 0u) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
        char buffer[256] = {};
        EXPECT_FALSE(GetFileVersionInfoA(c.file, 0, sizeof buffer, buffer)) << c.file;
    }
    const std::string program = ProgramFileName();
    char tiny[4] = {};
    // The program's block does not fit in 4 bytes and is refused.
    EXPECT_FALSE(GetFileVersionInfoA(program.c_str(), 0, sizeof tiny, tiny));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char garbage[128] = {};
    void* value = nullptr;
    unsigned len = 0;
    // A block not produced by GetFileVersionInfoA is not accepted for queries.
    EXPECT_FALSE(VerQueryValueA(garbage, "\\", &value, &len));
}

} // namespace
