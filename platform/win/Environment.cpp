/*
 * Puts the whole emulated environment back to its starting state in one call: clock, metrics,
 * colours, parameters, monitors, version, modules, input state and directories.
 */
#include "platform/win/Environment.h"

#include "platform/win/Clock.h"
#include "platform/win/Directories.h"
#include "platform/win/InputState.h"
#include "platform/win/Modules.h"
#include "platform/win/Monitors.h"
#include "platform/win/SysColors.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Version.h"

namespace win {

void ResetEnvironment()
{
    // The clock goes back to the real one.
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
