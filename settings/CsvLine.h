#pragma once

// One line of the CSV export: a name and a value, each quoted when it holds a comma, a double
// quote or a line break (a quote inside is doubled), so that every line has exactly two fields.

#include <string>
#include <string_view>

namespace settings {

std::string CsvField(std::string_view text);
std::string CsvLine(std::string_view name, std::string_view value);

} // namespace settings
