#pragma once

// What a setting's row on show says of its value, read from its controls, in one text per kind:
// edits as they read ("50 Pa", "-"), a 4-part address as "192.168.1.20", a time as "7:30" with
// " [x]" or " [ ]" for its enable box, a date as "March 15", a drop-down as its chosen text, a
// check box as "[x]" or "[ ]", labels as their caption, a picture as "(picture)". Whatever shows
// no choice or no box reads "-" in its place, so a row whose value was not read reads "-" in
// every part ("-.-.-.-", "-:-", "- -").

#include <string>

namespace settings {
class TSetting;
}

namespace apptest {

// False when the row has no controls on show (its page is not the one shown).
bool ShownValue(const settings::TSetting& setting, std::string& text);
// The text of a row whose value was not read, for its kind.
std::string NotReadText(const settings::TSetting& setting);

} // namespace apptest
