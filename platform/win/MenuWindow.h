#pragma once

// Internal to the menus: the pop-up window of the system class "#32768" that shows one open menu.
// It draws what its content says and never takes the activation or the focus.

#include "platform/win/MenuLayout.h"

#include <vector>

namespace win::detail {

struct MenuWindowContent {
    HWND owner; // asked to draw owner-drawn entries
    HMENU menu;
    std::vector<MenuRow> rows;
    SIZE size {};
    int selected = -1;
};

// Creates the window at (x, y) (screen), showing `content`, which must outlive it; shown without
// activation, above every other window, and painted at once.
HWND CreateMenuWindow(HWND owner, MenuWindowContent* content, POINT at);
// Repaints after the content changed.
void RefreshMenuWindow(HWND window);

} // namespace win::detail
