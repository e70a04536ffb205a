/*
 * Holds the state that open and save dialogs drive. The constructor parses the filter string and
 * picks a starting directory. Entries lists that directory, and Submit turns typed text into
 * moving to a directory, setting a pattern, a refusal or an accepted name. directory_ and pattern_
 * are shared state: Submit and SetFilterIndex change them, and so change what Entries returns
 * next. Filesystem queries use error_code overloads, so a failed query reads as false or empty
 * instead of throwing.
 */
#include "platform/vcl/FileChooser.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vcl {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

bool HasWildcard(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

} // namespace

TFileChooser::TFileChooser(Setup setup)
    : setup_(std::move(setup))
    , filters_(ParseFileFilter(setup_.filter))
{
    SetFilterIndex(setup_.filterIndex);
    std::error_code ec;
    // The start directory is tried in order: initialDir, then the parent of fileName (e.g.
    // "/tmp/a.txt" gives "/tmp"), then the working directory, then "/".
    if (!setup_.initialDir.empty() && SetDirectory(setup_.initialDir))
        return;
    const fs::path initialFile(setup_.fileName);
    if (initialFile.has_parent_path() && SetDirectory(initialFile.parent_path().string()))
        return;
    directory_ = fs::current_path(ec).string();
    if (ec)
        directory_ = "/";
}

bool TFileChooser::SetDirectory(const std::string& directory)
{
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(directory), ec);
    if (ec || !IsDirectory(path))
        return false;
    // Normalizing can leave a trailing slash, e.g. "/tmp/x/.." becomes "/tmp/". Trimming it means
    // directory_ equals "/" only at the root, which Entries relies on.
    path = path.lexically_normal();
    std::string text = path.string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    directory_ = text;
    return true;
}

void TFileChooser::SetFilterIndex(int index)
{
    // With three filters, 0 or 5 gives 1. With no filters it is also 1, and ChosenFilter then
    // returns null instead of indexing.
    filterIndex_ = index >= 1 && index <= static_cast<int>(filters_.size()) ? index : 1;
    pattern_.clear();
}

const TFileFilterEntry* TFileChooser::ChosenFilter() const
{
    if (filters_.empty())
        return nullptr;
    return &filters_[static_cast<size_t>(filterIndex_ - 1)];
}

std::vector<TFileEntry> TFileChooser::Entries() const
{
    std::vector<TFileEntry> directories;
    std::vector<TFileEntry> files;
    const bool showHidden = setup_.options.Contains(ofForceShowHidden);
    std::error_code ec;
    // If the directory cannot be opened, ec is set and the loop never runs. A later increment
    // error stops the listing and keeps the names already read.
    for (fs::directory_iterator it(directory_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!showHidden && !name.empty() && name.front() == '.')
            continue;
        std::error_code typeError;
        // A type error reads as false, so that entry is treated as a file and goes through the
        // filter.
        if (it->is_directory(typeError)) {
            directories.push_back({ name, true });
            continue;
        }
        // A typed pattern takes precedence over the chosen filter. With neither, every file is
        // listed.
        const bool matches = !pattern_.empty() ? MatchesFilePattern(name, pattern_)
            : ChosenFilter()                   ? MatchesFileFilter(name, *ChosenFilter())
                                               : true;
        if (matches)
            files.push_back({ name, false });
    }
    auto byName = [](const TFileEntry& a, const TFileEntry& b) {
        const int order = rtl::CompareText(a.name, b.name);
        // Names that CompareText ranks equal are ordered by bytes, e.g. "Readme" before "readme",
        // so the order does not depend on the directory's order.
        return order != 0 ? order < 0 : a.name < b.name;
    };
    std::sort(directories.begin(), directories.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<TFileEntry> entries;
    if (directory_ != "/")
        entries.push_back({ "..", true });
    entries.insert(entries.end(), directories.begin(), directories.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

std::string TFileChooser::InitialText() const
{
    return fs::path(setup_.fileName).filename().string();
}

std::string TFileChooser::Resolve(const std::string& typed) const
{
    fs::path path;
    if (typed == "~" || typed.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        // "~" appends substr(1), which is empty, and "~/docs" appends "docs". Without HOME the
        // path is built under "/".
        path = fs::path(home ? home : "/") / typed.substr(typed.size() > 1 ? 2 : 1);
    } else {
        path = fs::path(typed);
        if (path.is_relative())
            path = fs::path(directory_) / path;
    }
    std::string text = path.lexically_normal().string();
    // A trailing slash stays only on an existing directory, so "notes/" typed for a new file
    // becomes "notes".
    if (text.size() > 1 && text.back() == '/' && !IsDirectory(text))
        text.pop_back();
    return text;
}

TFileChooser::TOutcome TFileChooser::Submit(const std::string& typedText, const TConfirm& confirmReplace)
{
    message_.clear();
    std::string typed = typedText;
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t'))
        typed.pop_back();
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t'))
        typed.erase(typed.begin());
    if (typed.empty())
        return TOutcome::Nothing;

    const std::string path = Resolve(typed);
    const fs::path asPath(path);
    if (HasWildcard(asPath.filename().string())) {
        const std::string parent = asPath.parent_path().string();
        if (!IsDirectory(parent)) {
            message_ = parent + "\nPath does not exist.\nCheck the path and try again.";
            return TOutcome::Refused;
        }
        SetDirectory(parent);
        pattern_ = asPath.filename().string();
        return TOutcome::Filtered;
    }
    if (IsDirectory(path)) {
        SetDirectory(path);
        return TOutcome::Navigated;
    }

    std::string name = path;
    if (setup_.saving || !Exists(name))
        name = AddDefaultExtension(name, setup_.defaultExt, ChosenFilter());
    const fs::path parent = fs::path(name).parent_path();
    // These checks use the name after the extension was added, not the typed text.
    if ((setup_.options.Contains(ofPathMustExist) || setup_.options.Contains(ofFileMustExist))
        && !IsDirectory(parent)) {
        message_ = name + "\nPath does not exist.\nCheck the path and try again.";
        return TOutcome::Refused;
    }
    if (setup_.options.Contains(ofFileMustExist) && !Exists(name)) {
        message_ = name + "\nFile not found.\nCheck the file name and try again.";
        return TOutcome::Refused;
    }
    if (setup_.saving && setup_.options.Contains(ofOverwritePrompt) && Exists(name)) {
        // With no callback, an existing file is refused and Message() stays empty, because it was
        // cleared at the start.
        if (!confirmReplace || !confirmReplace(name + " already exists.\nDo you want to replace it?"))
            return TOutcome::Refused;
    }
    // fileName_ changes only here, so a refusal keeps the previously accepted name.
    fileName_ = name;
    return TOutcome::Accepted;
}

} // namespace vcl
