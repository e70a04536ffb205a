#pragma once

// Names the system looks up without regard to case (resources, file types, theme classes and
// colour schemes) compare byte by byte, with ASCII letters upper-cased.

#include <algorithm>
#include <cctype>
#include <string>

namespace gdi {

inline std::string UpperAscii(std::string s)
{
    std::transform(
        s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace gdi
