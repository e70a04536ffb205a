/*
 * Builds the lines of the CSV export, quoting a field only when it needs it.
 */
#include "settings/CsvLine.h"

namespace settings {

std::string CsvField(std::string_view text)
{
    // Example: a"b holds a quote, so it becomes "a""b"; text with none of these characters comes
    // back unchanged.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvLine(std::string_view name, std::string_view value)
{
    return CsvField(name) + "," + CsvField(value);
}

} // namespace settings
