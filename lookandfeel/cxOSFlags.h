#pragma once

// Which operating-system family and version the platform reports, as the drawing and control
// code asks it. Read from the platform's version at each call, so they always agree with it.

namespace lookandfeel {

bool IsWin95X(); // the Windows 95 family (or Win32s)
bool IsWinNT(); // NT family, version 4 or later
bool IsWin2KOrXP(); // NT family, version 5 or later
bool IsWinXP(); // NT family, version 5.1 or later
bool IsWinVista(); // version 6 or later, any family

} // namespace lookandfeel
