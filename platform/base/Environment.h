#pragma once

// The one place where everything the window system takes from its surroundings is reset:
// clock, metrics, colours, system parameters, monitors, version, late-bound functions and the
// physical input state. Test fixtures call ResetEnvironment before and after each case.

namespace win {

void ResetEnvironment();

} // namespace win
