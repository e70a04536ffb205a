#pragma once

// How the environment tells the window system that a setting changed, so that it can send
// WM_SYSCOLORCHANGE / WM_SETTINGCHANGE / WM_DISPLAYCHANGE to the top-level windows. The
// environment sits below the window tree and knows it only through this listener.

#include "platform/base/Types.h"

#include <functional>

namespace win {

enum class EnvironmentChange {
    SysColors, // WM_SYSCOLORCHANGE
    Setting, // WM_SETTINGCHANGE; the argument is the SPI_ action
    Display, // WM_DISPLAYCHANGE
};

using EnvironmentListener = std::function<void(EnvironmentChange, UINT)>;

// One listener; installing replaces the previous one, an empty function removes it.
void SetEnvironmentListener(EnvironmentListener listener);
void NotifyEnvironmentChange(EnvironmentChange change, UINT argument);

} // namespace win
