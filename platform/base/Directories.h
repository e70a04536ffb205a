#pragma once

// The folders a program asks the system for by name. On Linux they are settings of the platform:
// - the "Windows" folder, where shared data of the user lives: $TAV_WINDOWS_DIR, else
//   $XDG_DATA_HOME/tavrinox-live-status (~/.local/share/tavrinox-live-status);
// - the "System" folder, shared data of the installation: $TAV_SYSTEM_DIR, else
//   /usr/share/tavrinox-live-status;
// - the temporary folder: a directory private to this process (mode 0700), created with mkdtemp
//   under $TMPDIR (else /tmp) on first use and removed at exit when it is empty, so that nobody
//   else can predict or occupy the names a program creates there.
// The first two come without a trailing slash, the temporary folder with one, as callers expect.
//
// Each call copies the path and its terminating zero into the buffer and answers the path's
// length; when the buffer is too small it copies nothing and answers the size needed, zero
// included; 0 with the last error set when there is no answer. Any thread.

#include "platform/base/Types.h"

#include <string>

namespace win {

UINT GetWindowsDirectoryA(char* buffer, UINT size);
UINT GetSystemDirectoryA(char* buffer, UINT size);
DWORD GetTempPathA(DWORD size, char* buffer);

// Tests: answer these folders instead until ResetDirectories (ResetEnvironment calls it).
void SetWindowsDirectory(const std::string& path);
void SetSystemDirectory(const std::string& path);
void ResetDirectories();

} // namespace win
