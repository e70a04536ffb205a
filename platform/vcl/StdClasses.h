#pragma once

// The standard window classes ("EDIT", "LISTBOX", "COMBOBOX", "BUTTON", ...) that controls and
// other code create by name. They live with the framework because the framework is what draws them.

namespace vcl {

// Registers every standard class the window system does not know yet. Called before a control
// subclasses a standard class and when the application starts, so that code creating a
// standard window by name finds its class.
void RegisterStdClasses();

} // namespace vcl
