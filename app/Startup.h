#pragma once

// Start-up and shut-down of the libraries under the program's windows, in the order the program
// needs them: the look-and-feel library's globals, the toolbar framework (its item kinds), and the
// classes the form resources name. The entry point and the tests both go through here.

#include <string>

namespace app {

// Once per process before the first window; a second call does nothing until StopLibraries.
void StartLibraries();
// The reverse of StartLibraries; once the windows are gone.
void StopLibraries();

// Where the form resources are: TAV_FORMS_DIR when set, else "forms" beside the program file.
std::string DefaultFormsDir();

} // namespace app
