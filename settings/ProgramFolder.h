#pragma once

// Files that the definition and the settings name relative to the program's folder, written with
// the definition file's "\" separators ("images\group_normal.bmp").

#include <string>
#include <string_view>

namespace settings {

// The folder of the program file, ending with a separator.
std::string ProgramFolder();
// The program's folder followed by the relative path, its separators made "/".
std::string ProgramFile(std::string_view relative);

} // namespace settings
