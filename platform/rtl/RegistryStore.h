#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The per-user file behind TRegistry: a tree of keys with named values, kept in
// $XDG_CONFIG_HOME/tavrinox-live-status/registry (default ~/.config/...), see the README for the
// format. Every change is written at once, atomically: a temporary file in the same directory is
// written, flushed and renamed over the store, under an advisory lock shared by all processes of the
// user. A file that does not parse is renamed aside ("registry.damaged-<time>") and reported; the
// store then starts empty. Thread-safe.
namespace rtl {

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct RegValue {
    std::string name;
    TRegDataType type = TRegDataType::rdUnknown;
    int32_t integer = 0; // rdInteger
    std::string bytes; // rdString, rdExpandString (the text), rdBinary (the data)
};

// A key path: the root's name ("HKEY_CURRENT_USER") followed by the key names.
using RegPath = std::vector<std::string>;

class RegistryStore {
public:
    // The process's store at its configured location.
    static RegistryStore& Instance();

    // Where the store lives: an explicit file set here (tests), else $XDG_CONFIG_HOME (when absolute)
    // or $HOME/.config, then "tavrinox-live-status/registry". An empty path returns to the default.
    static void SetFileName(std::string path);
    static std::string FileName();

    // Receives the report of a damaged store (default: one line on standard error).
    static void SetReportHandler(std::function<void(const std::string&)> handler);

    bool KeyExists(const RegPath& key);
    std::optional<RegValue> GetValue(const RegPath& key, const std::string& name);
    std::vector<std::string> KeyNames(const RegPath& key);
    std::vector<std::string> ValueNames(const RegPath& key);

    // Changes answer false when the key (or value) they need is missing; a store that cannot be
    // written raises ERegistryException and leaves both the file and the store as they were.
    bool CreateKey(const RegPath& key);
    bool SetValue(const RegPath& key, const RegValue& value);
    bool DeleteValue(const RegPath& key, const std::string& name);
    // Removes the key with everything below it.
    bool DeleteKey(const RegPath& key);

    struct Key;

private:
    RegistryStore() = default;
    struct FileId {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        int64_t mtimeNs = 0;
        bool operator==(const FileId&) const = default;
    };
    // Brings the tree up to date with the file (reloading when another writer replaced it).
    void Refresh();
    // Runs a change on a copy of the tree under the file lock and writes it; false from the change
    // means nothing to write.
    bool Modify(const std::function<bool(Key& root)>& change);
    void LoadLocked(bool lockHeld);
    void SaveLocked(const Key& root);

    std::mutex mutex_;
    std::string loadedFrom_;
    std::optional<FileId> loadedId_;
    std::shared_ptr<Key> root_;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool blocked_ = false;
};

// Points the store at another file for the lifetime of the object (tests: a file in a private
// temporary directory, so that no test reads or writes the user's own settings).
class ScopedRegistryFile {
public:
    explicit ScopedRegistryFile(std::string path);
    ~ScopedRegistryFile();
    ScopedRegistryFile(const ScopedRegistryFile&) = delete;
    ScopedRegistryFile& operator=(const ScopedRegistryFile&) = delete;

private:
    std::string previous_;
};

// The text form of a store and its reader, exposed for tests and tools. Parse raises
// ERegistryException with the line that is wrong.
std::string SerializeRegistry(const RegistryStore::Key& root);
std::shared_ptr<RegistryStore::Key> ParseRegistry(const std::string& text);

} // namespace rtl
