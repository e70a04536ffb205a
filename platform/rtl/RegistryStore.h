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
// format. Changes are seen at once in this process and kept in memory until Flush writes them
// together: when a TRegistry closes its key (CloseKey, opening another key, its destructor), when
// the thread's outermost Batch ends, and when the process exits normally. Writing is atomic: a
// temporary file in the same directory is written, flushed and renamed over the store, under an
// advisory lock shared by all processes of the user; the changes are applied to what the file
// holds at that moment, so writers in other processes lose nothing. A process that dies before a
// flush leaves the file as the last flush wrote it, never half written. A file that does not parse
// is renamed aside ("registry.damaged-<time>") and reported; the store then starts empty.
// Thread-safe.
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

    // Changes answer false when the key (or value) they need is missing; a store that was found
    // damaged and could not be set aside raises ERegistryException.
    bool CreateKey(const RegPath& key);
    bool SetValue(const RegPath& key, const RegValue& value);
    bool DeleteValue(const RegPath& key, const std::string& name);
    // Removes the key with everything below it.
    bool DeleteKey(const RegPath& key);

    // Writes the changes made since the last flush (nothing to do: no file access). A store that
    // cannot be written raises ERegistryException; the file is then as it was and the unwritten
    // changes are dropped, so the store again shows what the file holds.
    void Flush();
    // The same for destructors and exit: a failure is reported instead of raised.
    void FlushQuietly() noexcept;
    // Whether changes wait for a flush.
    bool HasPendingChanges();

    // While a batch lives on a thread, closing keys on that thread writes nothing: everything is
    // written once when the outermost batch ends (Commit raises the store's error, the destructor
    // reports it). A process that dies during a batch leaves the file as it was before it.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit();

    private:
        bool open_ = true;
    };
    // Whether a batch lives on the calling thread.
    static bool InBatch();

    struct Key;

private:
    RegistryStore() = default;
    ~RegistryStore();
    using Change = std::function<bool(Key& root)>;
    // The tree readers see: the file's, with the pending changes applied.
    Key& View();
    struct FileId {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        int64_t mtimeNs = 0;
        bool operator==(const FileId&) const = default;
    };
    // Brings the tree up to date with the file (reloading when another writer replaced it).
    void Refresh();
    // Applies a change to the view and keeps it for the next flush; false from the change means
    // it changed nothing (and must then have touched nothing).
    bool Modify(Change change);
    void LoadLocked(bool lockHeld);
    void SaveLocked(const Key& root);

    std::mutex mutex_;
    std::string loadedFrom_;
    std::optional<FileId> loadedId_;
    // What the file held when last read or written.
    std::shared_ptr<Key> root_;
    // root_ with the pending changes applied, while there are any.
    std::shared_ptr<Key> view_;
    std::vector<Change> pending_;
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
