#pragma once

// The version resource of the program file. The program carries no resource section; its
// version is the one the build compiles in, and only the running program's own file has one.
// Any other file answers as a file without a version resource.

#include "platform/base/Types.h"

#include <string>

namespace win {

inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature = VS_FFI_SIGNATURE;
    DWORD dwStrucVersion = 0x00010000;
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = 0;
    DWORD dwFileType = 0;
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};

// The size of the file's version block; 0 with the last error set (ERROR_FILE_NOT_FOUND, or
// ERROR_RESOURCE_TYPE_NOT_FOUND for a file without one). handle is set to 0.
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);
// Copies up to len bytes of the block into data; FALSE with the last error set as above, or
// ERROR_INSUFFICIENT_BUFFER / ERROR_INVALID_PARAMETER.
BOOL GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD len, void* data);
// The root block "\\" gives the VS_FIXEDFILEINFO inside the block; other blocks, or a block that
// is not one GetFileVersionInfoA wrote, answer FALSE.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, unsigned* len);

// The full path of the running program file.
std::string ProgramFileName();
// The text of a system error code, as the system's message table gives it.
std::string SystemErrorText(DWORD error);

// Tests: another version for the program file, until ResetFileVersion.
void SetFileVersion(WORD major, WORD minor, WORD release, WORD build);
void ResetFileVersion();

} // namespace win
