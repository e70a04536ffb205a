/*
 * Emulates the version-resource calls for the running program only: a file counts when it exists
 * and is the same file that /proc/self/exe links to. The size and fetch calls write a fixed-size
 * block that holds a tag, its own size and the version. The version comes from a test override
 * when one is set, else from the compiled-in numbers. VerQueryValueA checks the tag and size and
 * hands back a pointer into the caller's own block.
 */
#include "platform/base/FileVersion.h"

#include "platform/base/Kernel.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#ifndef TAV_VERSION_MAJOR
// A build without the version macros reports 0.0.0.0.
#define TAV_VERSION_MAJOR 0
#define TAV_VERSION_MINOR 0
#define TAV_VERSION_PATCH 0
#define TAV_VERSION_TWEAK 0
#endif

namespace win {

namespace {

// The block GetFileVersionInfoA writes: a tag that VerQueryValueA checks, then the fixed part.
struct VersionBlock {
    char tag[4] = { 'V', 'S', 'V', 'I' };
    // Stored beside the tag, so VerQueryValueA can reject a block of another size.
    DWORD size = sizeof(VersionBlock);
    VS_FIXEDFILEINFO fixed;
};

std::mutex versionLock;
// Empty until SetFileVersion; ResetFileVersion empties it again.
std::optional<VS_FIXEDFILEINFO> overridden;

VS_FIXEDFILEINFO CompiledIn()
{
    VS_FIXEDFILEINFO info;
    info.dwFileVersionMS = (DWORD(TAV_VERSION_MAJOR) << 16) | DWORD(TAV_VERSION_MINOR);
    info.dwFileVersionLS = (DWORD(TAV_VERSION_PATCH) << 16) | DWORD(TAV_VERSION_TWEAK);
    info.dwProductVersionMS = info.dwFileVersionMS;
    info.dwProductVersionLS = info.dwFileVersionLS;
    return info;
}

VS_FIXEDFILEINFO Current()
{
    std::lock_guard lock(versionLock);
    // Copied out under the lock, so a concurrent SetFileVersion yields the whole old version or
    // the whole new one.
    return overridden ? *overridden : CompiledIn();
}

// Whether the file is the running program; sets the last error when it is not.
bool IsProgramFile(const char* fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path path(fileName);
    // A missing file, or one whose existence cannot be checked, reports ERROR_FILE_NOT_FOUND.
    if (!std::filesystem::exists(path, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const std::string program = ProgramFileName();
    // equivalent compares the files themselves, so a symlink or another spelling of the program's
    // path still matches. When the program's path cannot be read, every file is treated as having
    // no version.
    if (program.empty() || !std::filesystem::equivalent(path, program, ec)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    return true;
}

} // namespace

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    return IsProgramFile(fileName) ? DWORD(sizeof(VersionBlock)) : 0;
}

BOOL GetFileVersionInfoA(const char* fileName, DWORD, DWORD len, void* data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsProgramFile(fileName))
        return FALSE;
    // The file is checked first, so a wrong file reports its own error rather than a short buffer.
    if (len < sizeof(VersionBlock)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // A fresh block already carries the tag and size defaults; only the fixed part is filled in.
    VersionBlock block;
    block.fixed = Current();
    std::memcpy(data, &block, sizeof block);
    return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, unsigned* len)
{
    if (!block || !subBlock || !buffer || !len)
        return FALSE;
    const auto* bytes = static_cast<const char*>(block);
    const VersionBlock expected;
    DWORD size = 0;
    // memcpy reads the size without assuming the caller's buffer is aligned for a DWORD.
    std::memcpy(&size, bytes + sizeof expected.tag, sizeof size);
    if (std::memcmp(bytes, expected.tag, sizeof expected.tag) != 0 || size != sizeof(VersionBlock))
        return FALSE;
    // Only the root path is served; any other sub-block answers FALSE.
    if (std::strcmp(subBlock, "\\") != 0)
        return FALSE;
    *buffer = const_cast<char*>(bytes + offsetof(VersionBlock, fixed));
    *len = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}

std::string ProgramFileName()
{
    std::error_code ec;
    // The link names the running executable; a failure to read it gives an empty string.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string SystemErrorText(DWORD error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND:
        return "The system cannot find the file specified.";
    case ERROR_INVALID_PARAMETER:
        return "The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER:
        return "The data area passed to a system call is too small.";
    case ERROR_RESOURCE_TYPE_NOT_FOUND:
        return "The specified resource type cannot be found in the image file.";
    default:
        // Codes without a text here get a generic sentence, so 5 gives "System error 5.".
        return "System error " + std::to_string(error) + ".";
    }
}

void SetFileVersion(WORD major, WORD minor, WORD release, WORD build)
{
    VS_FIXEDFILEINFO info;
    // Packed the same way as CompiledIn, with the product version again mirroring the file
    // version.
    info.dwFileVersionMS = (DWORD(major) << 16) | minor;
    info.dwFileVersionLS = (DWORD(release) << 16) | build;
    info.dwProductVersionMS = info.dwFileVersionMS;
    info.dwProductVersionLS = info.dwFileVersionLS;
    std::lock_guard lock(versionLock);
    overridden = info;
}

void ResetFileVersion()
{
    std::lock_guard lock(versionLock);
    overridden.reset();
}

} // namespace win
