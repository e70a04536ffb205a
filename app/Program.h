#pragma once

// The program's entry point, apart from the display it runs on: the application object, its
// title and help file, the main window and the message loop. main() attaches the X display and
// calls it; tests call it on the headless display.

namespace app {

// Answers the process exit code: 0 after the main window closed, 1 when it could not be created
// (the reason has been shown). The form resources are looked up where vcl::SetFormResourceDir
// says.
int WinMain();

} // namespace app
