#pragma once

#include "platform/win/TreeViewControl.h"
#include "platform/base/Types.h"

// The window procedure of the tree view standard class ("SysTreeView32").
namespace vcl {

// Registers "SysTreeView32" as a global class; registering it again fails harmlessly.
void RegisterTreeViewClass();

win::LRESULT TreeViewWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

} // namespace vcl
