#pragma once

// The standard window classes ("EDIT", "LISTBOX", "COMBOBOX", "BUTTON", ...) that controls and
// other code create by name, as the window system of a desktop offers them to every program.

namespace vcl {

// Registers every standard window class the window system does not know yet. Called before a
// control subclasses a standard class and when the application starts, so that code creating a
// standard window by name finds its class. The framework's classes that form resources name are
// registered by their users (see ClassRegistry.h), not here.
void RegisterStdClasses();

} // namespace vcl
