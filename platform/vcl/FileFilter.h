#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file dialogs' filter strings: "Text files (*.txt)|*.txt|All files (*.*)|*.*" pairs of a
// description and a pattern list ("*.c;*.h"), and what follows from the chosen pair.
namespace vcl {

struct TFileFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
};

// The pairs in order. A trailing description without patterns gets "*"; empty patterns
// between ";" are dropped; blanks around each pattern are ignored.
std::vector<TFileFilterEntry> ParseFileFilter(std::string_view filter);

// Glob match of a file name (no directory part) without regard to ASCII case: "*" any run,
// "?" one character. "*.*" matches every name, with or without a dot.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);
bool MatchesFileFilter(std::string_view name, const TFileFilterEntry& entry);

// The extension the pair stands for: its first pattern's "*.ext" when ext is concrete (no
// wildcard), without the dot; empty for "*.*", "*" or "data?.*".
std::string FilterExtension(const TFileFilterEntry& entry);

// True when the last component of the path has an extension ("a.txt", not "a" nor ".profile").
bool HasFileExtension(std::string_view path);

// The name a dialog returns for what the user typed. A name with an extension stays as it is.
// Otherwise, when the dialog has a default extension: with no filter chosen the default
// extension is added; with a filter chosen, its own extension is added when it has a concrete
// one (so "All files (*.*)" adds nothing and a chosen "*.csv" adds ".csv"). `defaultExt` may
// be given with or without its dot.
std::string AddDefaultExtension(
    const std::string& fileName, std::string_view defaultExt, const TFileFilterEntry* chosenFilter);

} // namespace vcl
