#pragma once

// The skinned control library's string table: its texts under their string-table ids.
//
// Callers: the title bar's system menu (and any skinned control that shows a text of the
// table), on any thread; the table is constant.

#include <string>

namespace skin {

inline constexpr int _SUI_TITLE_MENUITEM_MINIMIZE = 65383;
inline constexpr int _SUI_TITLE_MENUITEM_MAXIMIZE = 65384;
inline constexpr int _SUI_TITLE_MENUITEM_CLOSE = 65385;

// The text of `id`; empty for an id the table does not hold.
std::string SUILoadResString(int id);

} // namespace skin
