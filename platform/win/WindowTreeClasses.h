#pragma once

// Internal to the window tree's sources: how window classes are looked up.

#include <string>

namespace win::detail {

// The key a window class is registered under: class names match without regard to case.
std::string ClassKey(const char* name);

} // namespace win::detail
