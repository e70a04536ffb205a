#pragma once

// Theme files (".sui"): a whole skin outside the program, one entry per theme key holding an
// embedded bitmap file, an integer, a boolean or a string. Little-endian:
//
//   header (24 bytes)  "ZEDUzov_TB" + two zero bytes, header size 24, 1, offset of the first record
//   record (77 bytes)  key (64 bytes, zero-filled, not terminated at exactly 64), type (1 byte:
//                      0 file, 1 integer, 2 boolean, 3 string), data offset, data size, next
//                      record's offset (0 only in the terminator); the data follows the record
//   terminator         a record of zeros except type 2
//
// The writer groups entries by type (files, strings, integers, booleans), each group in the order
// of the Add calls. The reader takes files from anywhere, so it trusts nothing: the header size must
// be 24, every record and every value lies inside the file, integers are 4 bytes and booleans 1,
// each next record lies beyond the one before, the file ends in a terminator, and the number of
// entries and the file size are capped. A file that breaks any of that is refused as a whole with
// "Invalid skin file for ZEDUzov!", and the reader keeps what it held before.
//
// Callers: the file themes (SUIMgr) on the user-interface thread; no shared state.

#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skin {

inline constexpr char kThemeFileMagic[] = "ZEDUzov_TB";
inline constexpr char kInvalidThemeFile[] = "Invalid skin file for ZEDUzov!";
inline constexpr char kThemeFileFilter[] = "ZEDUzov Theme File(*.sui)|*.sui";
inline constexpr int kThemeHeaderSize = 24;
inline constexpr int kThemeRecordSize = 77;
inline constexpr int kThemeKeySize = 64;
// Far above the 48 keys a theme has; keeps a hostile file from making the reader build huge lists.
inline constexpr int kThemeMaxEntries = 4096;
inline constexpr int64_t kThemeMaxFileSize = 64 * 1024 * 1024;

enum class TsuiThemeEntryType : uint8_t { File = 0, Integer = 1, Boolean = 2, String = 3 };

// True when the file can be read and its first 12 bytes read as text are the magic (case
// matters). Never raises.
bool IsSUIThemeFile(const std::string& fileName);

class TsuiThemeFileWriter : public rtl::TObject {
public:
    explicit TsuiThemeFileWriter(std::string fileName);
    // Saves what was added since the last Save (a writer never saved writes an empty file); a
    // failure here is swallowed, so call Save to learn of it.
    ~TsuiThemeFileWriter() override;
    TsuiThemeFileWriter(const TsuiThemeFileWriter&) = delete;
    TsuiThemeFileWriter& operator=(const TsuiThemeFileWriter&) = delete;

    void AddFile(std::string key, std::string path);
    void AddStr(std::string key, std::string text);
    void AddInteger(std::string key, int32_t value);
    void AddBool(std::string key, bool value);

    // Builds the whole file first, so that an embedded file that cannot be read (EFOpenError)
    // leaves the target untouched; EFCreateError when the target cannot be written.
    void Save();
    // The bytes Save writes.
    std::string Build() const;

private:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    std::string fileName_;
    Entries files_, strings_;
    std::vector<std::pair<std::string, int32_t>> integers_;
    std::vector<std::pair<std::string, bool>> booleans_;
    bool saved_ = false;
};

class TsuiThemeFileReader : public rtl::TObject {
public:
    TsuiThemeFileReader() = default;
    // Loads the file at once (see Load).
    explicit TsuiThemeFileReader(const std::string& fileName);
    TsuiThemeFileReader(const TsuiThemeFileReader&) = delete;
    TsuiThemeFileReader& operator=(const TsuiThemeFileReader&) = delete;

    // Replaces what the reader holds with the file's entries. EFOpenError when the file cannot be
    // opened; rtl::Exception kInvalidThemeFile when it is not a sound theme file.
    void Load(const std::string& fileName);
    void LoadFromBytes(std::span<const uint8_t> bytes);

    // Keys compare without regard to ASCII case; the first entry of a key wins.
    // The embedded file, rewound to its start and still owned by the reader; null when missing.
    rtl::TMemoryStream* GetFile(std::string_view key) const;
    int32_t GetInteger(std::string_view key) const; // -1 when missing
    bool GetBool(std::string_view key) const; // false when missing
    std::string GetStr(std::string_view key) const; // empty when missing

    int FileCount() const noexcept { return static_cast<int>(files_.size()); }
    int IntegerCount() const noexcept { return static_cast<int>(integers_.size()); }
    int BoolCount() const noexcept { return static_cast<int>(booleans_.size()); }
    int StrCount() const noexcept { return static_cast<int>(strings_.size()); }

private:
    struct Lists {
        std::vector<std::pair<std::string, std::unique_ptr<rtl::TMemoryStream>>> files;
        std::vector<std::pair<std::string, int32_t>> integers;
        std::vector<std::pair<std::string, uint8_t>> booleans;
        std::vector<std::pair<std::string, std::string>> strings;
    };
    static Lists Parse(std::span<const uint8_t> bytes);

    std::vector<std::pair<std::string, std::unique_ptr<rtl::TMemoryStream>>> files_;
    std::vector<std::pair<std::string, int32_t>> integers_;
    std::vector<std::pair<std::string, uint8_t>> booleans_;
    std::vector<std::pair<std::string, std::string>> strings_;
};

} // namespace skin
