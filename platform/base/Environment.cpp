/*
 * Returns each environment module to its defaults by calling its reset in turn. Each module
 * decides for itself what its reset restores.
 */
#include "platform/base/Environment.h"

#include "platform/base/Clock.h"
#include "platform/base/Directories.h"
#include "platform/base/InputState.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/Version.h"

namespace win {

void ResetEnvironment()
{
    // Only switches the clock back to real time; the clock listeners stay registered.
    UseRealClock();
    ResetSystemMetrics();
    ResetSysColors();
    ResetSystemParameters();
    ResetMonitors();
    ResetVersion();
    ResetModuleAvailability();
    ResetInputState();
    ResetDirectories();
}

} // namespace win
