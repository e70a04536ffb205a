#pragma once

// Text on the clipboard: the display's clipboard when there is one, otherwise the program's own.

#include <optional>
#include <string>

namespace win {

bool SetClipboardText(const std::string& text);
std::optional<std::string> GetClipboardText();

} // namespace win
