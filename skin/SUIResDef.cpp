/*
 * Maps the three title-bar menu ids to their menu texts by a linear search of a fixed table; any
 * other id yields an empty string.
 */
#include "skin/SUIResDef.h"

#include <array>
#include <utility>

namespace skin {

namespace {

constexpr std::array<std::pair<int, const char*>, 3> kSUIResStrings { {
    { _SUI_TITLE_MENUITEM_MINIMIZE, "Mi&nimize" },
    { _SUI_TITLE_MENUITEM_MAXIMIZE, "Ma&ximize/Restore" },
    { _SUI_TITLE_MENUITEM_CLOSE, "&Close" },
} };

} // namespace

std::string SUILoadResString(int id)
{
    for (const auto& [key, text] : kSUIResStrings)
        if (key == id)
            return text;
    return {};
}

} // namespace skin
