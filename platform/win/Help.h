#pragma once

// The commands a program gives the help system (the application's HelpCommand passes them to its
// OnHelp handler first, then to the help viewer). The data each carries is in brackets.

#include "platform/base/Types.h"

namespace win {

inline constexpr UINT HELP_CONTEXT = 0x0001; // [topic number] show the topic
inline constexpr UINT HELP_QUIT = 0x0002; // [0] the program no longer needs help
inline constexpr UINT HELP_CONTENTS = 0x0003; // [0] show the contents
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_SETCONTENTS = 0x0005; // [topic number] the topic the contents show
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008; // [topic number] show the topic in a small pop-up
inline constexpr UINT HELP_FORCEFILE = 0x0009;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_SETPOPUP_POS = 0x000D; // [screen point packed as MAKELPARAM(x, y)] where the next pop-up goes
inline constexpr UINT HELP_KEY = 0x0101; // [keyword text]
inline constexpr UINT HELP_COMMAND = 0x0102;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

} // namespace win
