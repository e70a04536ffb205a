#pragma once

// Opening documents and addresses with the desktop's opener (xdg-open): the file is passed as one
// argument to the opener program, never through a shell, so no character of it is interpreted.

#include "platform/base/Types.h"
#include "platform/base/WindowStyles.h" // SW_SHOWNORMAL, SW_SHOWMAXIMIZED

#include <functional>
#include <string>
#include <vector>

namespace win {

inline constexpr uintptr_t SE_ERR_FNF = 2; // no file given
inline constexpr uintptr_t SE_ERR_OOM = 8;
inline constexpr uintptr_t SE_ERR_NOASSOC = 31; // a verb other than "open", or parameters given

// The verb "open" (any case) or none opens `file` with the desktop's opener; parameters and a
// directory are not supported for it. Answers a value above 32 when the opener was started.
HINSTANCE ShellExecuteA(HWND window, const char* operation, const char* file, const char* parameters,
    const char* directory, int showCommand);

// Whether the desktop's opener is installed (found in PATH as an executable file).
bool DesktopOpenerInstalled();

// Starts argv (argv[0] is looked up in PATH) without waiting for it; false when it cannot start.
using ShellSpawner = std::function<bool(const std::vector<std::string>& argv)>;
// Replaces how the opener is started (tests record instead); an empty one restores the real one.
void SetShellSpawner(ShellSpawner spawner);

} // namespace win
