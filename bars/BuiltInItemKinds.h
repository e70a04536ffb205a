#pragma once

// The framework's own item kinds, registered at start-up in the order the add-item dialog lists
// them, and unregistered in reverse at shut-down.

namespace bars {

void RegisterBuiltInItemKinds();
void UnregisterBuiltInItemKinds();

} // namespace bars
