#pragma once

// Sets the window system up: its listeners and the functions it offers to late binding under
// "user32" (LoadLibrary/GetProcAddress). Any first use of the window system does the same; the
// class framework calls it when the application starts, before it binds functions by name.
// Calling it again does nothing.

namespace win {

void InitWindowSystem();

} // namespace win
