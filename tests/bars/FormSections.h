#pragma once

// The text of one object of a form resource: from its "object Name:" line to its own "end",
// nested objects included. Empty when the text has no such object.

#include <string>

namespace bars::test {

inline std::string ObjectSection(const std::string& text, const std::string& name)
{
    const size_t line = text.find("object " + name + ":");
    if (line == std::string::npos)
        return {};
    const size_t begin = text.rfind('\n', line) + 1;
    const std::string indent = text.substr(begin, line - begin);
    const std::string end = "\n" + indent + "end\n";
    const size_t stop = text.find(end, line);
    if (stop == std::string::npos)
        return {};
    return text.substr(begin, stop + end.size() - begin);
}

} // namespace bars::test
