/*
 * Parses dialog filter strings into description and pattern pairs and answers questions about
 * them. These include whether a file name matches a pattern or a pair, which concrete extension a
 * pair implies, and which extension to append to a typed name. Matching is case-insensitive for
 * ASCII and uses an iterative glob.
 */
#include "platform/vcl/FileFilter.h"

#include <cctype>

namespace vcl {

namespace {

// Only spaces and tabs count as blanks.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only "/" separates components, so a path without one is its own base name.
std::string_view BaseName(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// Splitting keeps empty parts: "A|*.a||B" gives "A", "*.a", "" and "B". An empty filter gives one
// empty part, which the trailing rule drops, so it yields no entries. "A|*.a|B" gives a last pair
// B whose pattern becomes "*".
std::vector<TFileFilterEntry> ParseFileFilter(std::string_view filter)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        const auto bar = filter.find('|', start);
        const auto end = bar == std::string_view::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // "A|*.a|" ends with an empty part that is not a pair of its own.
    if (!parts.empty() && parts.back().empty() && parts.size() % 2 == 1)
        parts.pop_back();

    std::vector<TFileFilterEntry> entries;
    for (size_t i = 0; i < parts.size(); i += 2) {
        TFileFilterEntry entry;
        entry.description = std::string(parts[i]);
        std::string_view list = i + 1 < parts.size() ? parts[i + 1] : std::string_view();
        size_t from = 0;
        while (from <= list.size()) {
            const auto semi = list.find(';', from);
            const auto end = semi == std::string_view::npos ? list.size() : semi;
            const std::string_view pattern = Trim(list.substr(from, end - from));
            if (!pattern.empty())
                entry.patterns.emplace_back(pattern);
            if (semi == std::string_view::npos)
                break;
            from = semi + 1;
        }
        if (entry.patterns.empty())
            entry.patterns.emplace_back("*");
        if (entry.description.empty() && i + 1 >= parts.size())
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The loop remembers the latest star and the name position it began at. When a later character
// fails, the star absorbs one more character and matching resumes after it. For "ab.txt" against
// "*.txt", the star grows over "a" and "b" until "." lines up. An empty pattern matches only an
// empty name.
bool MatchesFilePattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Iterative glob with one remembered star: linear in practice, never recursive.
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    // "name.*" also matches "name" without any extension.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*')
        return true;
    return p == pattern.size();
}

bool MatchesFileFilter(std::string_view name, const TFileFilterEntry& entry)
{
    for (const std::string& pattern : entry.patterns)
        if (MatchesFilePattern(name, pattern))
            return true;
    return false;
}

// "*.txt" gives "txt". "*.tar.gz", "*.*", "*.t?t" and "*" all give an empty string, because the
// rest holds a dot or a wildcard, or the pattern is shorter than three characters.
std::string FilterExtension(const TFileFilterEntry& entry)
{
    if (entry.patterns.empty())
        return {};
    const std::string& first = entry.patterns.front();
    if (first.size() < 3 || first[0] != '*' || first[1] != '.')
        return {};
    const std::string ext = first.substr(2);
    if (ext.find_first_of("*?.") != std::string::npos)
        return {};
    return ext;
}

// dot > 0 rejects ".profile" and dot + 1 < size rejects "a.", so both count as having no
// extension.
bool HasFileExtension(std::string_view path)
{
    const std::string_view base = BaseName(path);
    const auto dot = base.find_last_of('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < base.size();
}

// Tracing "report" with defaultExt ".txt": with no filter the result is "report.txt", a chosen
// "*.csv" gives "report.csv", and "*.*" gives "report". "report." becomes "report" even without a
// default extension, and "dir/" is returned unchanged.
std::string AddDefaultExtension(
    const std::string& fileName, std::string_view defaultExt, const TFileFilterEntry* chosenFilter)
{
    if (!defaultExt.empty() && defaultExt.front() == '.')
        defaultExt.remove_prefix(1);
    if (fileName.empty() || BaseName(fileName).empty() || HasFileExtension(fileName))
        return fileName;
    // A name typed with a final dot is meant without any extension.
    if (fileName.back() == '.')
        return fileName.substr(0, fileName.size() - 1);
    if (defaultExt.empty())
        return fileName;
    if (!chosenFilter)
        return fileName + "." + std::string(defaultExt);
    const std::string ext = FilterExtension(*chosenFilter);
    return ext.empty() ? fileName : fileName + "." + ext;
}

} // namespace vcl
