#pragma once

// The framework's thread hooks: bar windows never take the activation, so the keys reach the
// active bar window (a shown menu) through the keyboard hook, and a mouse press anywhere outside
// the active menu chain closes the chain through the mouse hook; the press itself goes on to
// its window.
//
// The first bar manager of the user-interface thread installs the hooks and the last one removes
// them (balanced calls; a counter). User-interface thread only.

namespace bars {

void InstallBarHooks();
void RemoveBarHooks();
bool BarHooksInstalled();

} // namespace bars
