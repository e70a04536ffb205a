#pragma once

#include "platform/vcl/FileFilter.h"
#include "platform/classes/Set.h"

#include <functional>
#include <string>
#include <vector>

// What the open and save dialogs do with a directory and the text typed in their name box,
// apart from any window: listing the directory through the chosen filter, moving to a typed
// directory, filtering by a typed pattern, completing and checking a typed file name.
namespace vcl {

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

struct TFileEntry {
    std::string name;
    bool directory = false;
    bool operator==(const TFileEntry&) const = default;
};

class TFileChooser {
public:
    struct Setup {
        bool saving = false;
        TOpenOptions options;
        std::string filter;
        int filterIndex = 1; // from 1, as the dialogs count
        std::string defaultExt;
        std::string initialDir;
        std::string fileName;
    };
    // Asked before a file is replaced; true to go on.
    using TConfirm = std::function<bool(const std::string& question)>;

    explicit TFileChooser(Setup setup);

    // The directory shown, absolute. SetDirectory answers false (and stays) for one that does
    // not exist.
    const std::string& Directory() const noexcept { return directory_; }
    bool SetDirectory(const std::string& directory);

    const std::vector<TFileFilterEntry>& Filters() const noexcept { return filters_; }
    int FilterIndex() const noexcept { return filterIndex_; }
    // Out-of-range indexes choose the first filter. Choosing a filter drops a typed pattern.
    void SetFilterIndex(int index);
    const TFileFilterEntry* ChosenFilter() const;

    // "..", unless at the root; then the subdirectories; then the files that match the typed
    // pattern or else the chosen filter. Names starting with "." are left out unless
    // ofForceShowHidden. Each group sorted without regard to case. An unreadable directory
    // lists nothing but "..".
    std::vector<TFileEntry> Entries() const;

    // The name box's text when the dialog opens: the base name of the initial FileName.
    std::string InitialText() const;

    enum class TOutcome {
        Nothing, // empty text
        Navigated, // a directory: now shown
        Filtered, // a pattern ("*.log"): now listed with it
        Refused, // a check failed: Message() says why, or the user declined to replace
        Accepted, // FileName() is the answer
    };
    // The user confirmed `typed` (absolute, relative to Directory(), or "~/..."). For a file
    // name: the default extension is added (see AddDefaultExtension; an open dialog keeps a
    // name that exists as typed), then ofPathMustExist, ofFileMustExist and (saving)
    // ofOverwritePrompt are checked in that order.
    TOutcome Submit(const std::string& typed, const TConfirm& confirmReplace);
    const std::string& FileName() const noexcept { return fileName_; }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string Resolve(const std::string& typed) const;

    Setup setup_;
    std::vector<TFileFilterEntry> filters_;
    int filterIndex_ = 1;
    std::string directory_;
    std::string pattern_;
    std::string fileName_;
    std::string message_;
};

} // namespace vcl
