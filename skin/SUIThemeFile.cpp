/*
 * The writer collects keyed entries in four lists and builds the whole file image in memory before
 * creating the target. The reader loads the whole file, walks the record chain from the header's
 * first-record offset through each record's next offset, and checks every offset and size before
 * copying values. Parsed lists replace the reader's only when the whole parse succeeds, and
 * lookups take the first key that matches without regard to case.
 */
#include "skin/SUIThemeFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cstring>

namespace skin {

namespace {

// The unsigned cast makes the shifts well defined for negative values, so -1 becomes four 0xFF
// bytes.
void PutInt32(std::string& out, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t GetInt32(const uint8_t* p)
{
    const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(u);
}

// The caller appends the data right after the record, so the data offset is the record's offset
// plus kThemeRecordSize. For example, the first record at 24 holding a 4-byte integer gets data
// offset 101 and next offset 105.
void PutRecord(std::string& out, std::string_view key, TsuiThemeEntryType type, int64_t dataSize)
{
    const auto recordOffset = static_cast<int64_t>(out.size());
    std::string keyField(key.substr(0, kThemeKeySize));
    keyField.resize(kThemeKeySize, '\0');
    out += keyField;
    out.push_back(static_cast<char>(type));
    const int64_t dataOffset = recordOffset + kThemeRecordSize;
    // Offsets are stored as signed 32-bit values, so data ending past INT32_MAX cannot be
    // described.
    if (dataOffset + dataSize > INT32_MAX)
        throw rtl::EWriteError("Theme file too large");
    PutInt32(out, static_cast<int32_t>(dataOffset));
    PutInt32(out, static_cast<int32_t>(dataSize));
    PutInt32(out, static_cast<int32_t>(dataOffset + dataSize));
}

[[noreturn]] void Invalid()
{
    throw rtl::Exception(kInvalidThemeFile);
}

// Returns the first match, so later duplicates of a key are never reached.
template<class List> auto Find(const List& list, std::string_view key)
{
    return std::find_if(
        list.begin(), list.end(), [key](const auto& e) { return rtl::SameText(e.first, key); });
}

std::vector<uint8_t> ReadWholeFile(const std::string& fileName)
{
    rtl::TFileStream file(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
    const int64_t size = file.Size();
    // The size is checked before allocating, so an oversized file is never read. An empty file
    // passes here and Parse refuses it.
    if (size < 0 || size > kThemeMaxFileSize)
        Invalid();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && file.Read(bytes.data(), size) != size)
        Invalid();
    return bytes;
}

} // namespace

bool IsSUIThemeFile(const std::string& fileName)
{
    try {
        rtl::TFileStream file(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
        // Zero-filled so a short file still yields a terminated text, which then cannot match.
        char head[16] = {};
        const int64_t got = file.Read(head, sizeof head);
        // Read as a zero-terminated text of at most 12 characters.
        const auto limit = static_cast<size_t>(std::min<int64_t>(got, 12));
        const std::string_view text(head, strnlen(head, limit));
        return text == kThemeFileMagic;
    } catch (...) {
        return false;
    }
}

// ----------------------------------------------------------------------------------------------
// Writer

TsuiThemeFileWriter::TsuiThemeFileWriter(std::string fileName)
    : fileName_(std::move(fileName))
{
}

TsuiThemeFileWriter::~TsuiThemeFileWriter()
{
    // If nothing was added since the last Save, there is nothing to write again.
    if (saved_)
        return;
    try {
        Save();
    } catch (...) {
        // A destructor cannot report; Save called explicitly does.
    }
}

void TsuiThemeFileWriter::AddFile(std::string key, std::string path)
{
    files_.emplace_back(std::move(key), std::move(path));
    saved_ = false;
}

void TsuiThemeFileWriter::AddStr(std::string key, std::string text)
{
    strings_.emplace_back(std::move(key), std::move(text));
    saved_ = false;
}

void TsuiThemeFileWriter::AddInteger(std::string key, int32_t value)
{
    integers_.emplace_back(std::move(key), value);
    saved_ = false;
}

void TsuiThemeFileWriter::AddBool(std::string key, bool value)
{
    booleans_.emplace_back(std::move(key), value);
    saved_ = false;
}

std::string TsuiThemeFileWriter::Build() const
{
    std::string out(kThemeFileMagic, sizeof kThemeFileMagic - 1);
    out.resize(12, '\0');
    PutInt32(out, kThemeHeaderSize);
    PutInt32(out, 1);
    PutInt32(out, kThemeHeaderSize);
    for (const auto& [key, path] : files_) {
        // Embedded files are read only now, so their paths must still be readable when Save runs
        // or when the writer is destroyed.
        rtl::TFileStream file(path, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        const std::string data = file.ReadRest();
        PutRecord(out, key, TsuiThemeEntryType::File, static_cast<int64_t>(data.size()));
        out += data;
    }
    for (const auto& [key, text] : strings_) {
        PutRecord(out, key, TsuiThemeEntryType::String, static_cast<int64_t>(text.size()));
        out += text;
    }
    for (const auto& [key, value] : integers_) {
        PutRecord(out, key, TsuiThemeEntryType::Integer, 4);
        PutInt32(out, value);
    }
    for (const auto& [key, value] : booleans_) {
        PutRecord(out, key, TsuiThemeEntryType::Boolean, 1);
        out.push_back(value ? 1 : 0);
    }
    // The terminator's zero next offset is what stops the reader's walk.
    std::string terminator(kThemeRecordSize, '\0');
    terminator[kThemeKeySize] = static_cast<char>(TsuiThemeEntryType::Boolean);
    out += terminator;
    return out;
}

void TsuiThemeFileWriter::Save()
{
    const std::string bytes = Build();
    rtl::TFileStream file(fileName_, rtl::fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Set only after a successful write, so after a failed Save the destructor tries again.
    saved_ = true;
}

// ----------------------------------------------------------------------------------------------
// Reader

TsuiThemeFileReader::TsuiThemeFileReader(const std::string& fileName)
{
    Load(fileName);
}

void TsuiThemeFileReader::Load(const std::string& fileName)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    LoadFromBytes(bytes);
}

void TsuiThemeFileReader::LoadFromBytes(std::span<const uint8_t> bytes)
{
    // Parse fills a local; if it throws, the members stay as they were.
    Lists lists = Parse(bytes);
    files_ = std::move(lists.files);
    integers_ = std::move(lists.integers);
    booleans_ = std::move(lists.booleans);
    strings_ = std::move(lists.strings);
}

TsuiThemeFileReader::Lists TsuiThemeFileReader::Parse(std::span<const uint8_t> bytes)
{
    const auto size = static_cast<int64_t>(bytes.size());
    if (size > kThemeMaxFileSize || size < kThemeHeaderSize)
        Invalid();
    const uint8_t* base = bytes.data();
    // Offsets 12 and 20 hold the header size and the first-record offset that Build writes; offset
    // 16 is not read.
    if (GetInt32(base + 12) != kThemeHeaderSize)
        Invalid();
    Lists lists;
    int64_t record = GetInt32(base + 20);
    if (record < kThemeHeaderSize)
        Invalid();
    // The counter caps the walk even on a chain that keeps moving forward. Each record's 77 bytes
    // must lie inside the buffer before any of its fields is read.
    for (int entries = 0;; ++entries) {
        if (entries > kThemeMaxEntries || record + kThemeRecordSize > size)
            Invalid();
        const uint8_t* r = base + record;
        const int64_t next = GetInt32(r + 73);
        if (next == 0)
            return lists;
        const int64_t dataOffset = GetInt32(r + 65);
        const int64_t dataSize = GetInt32(r + 69);
        // Values lie after their own record and inside the file; the next record lies further on,
        // so the walk always ends.
        if (dataOffset < record + kThemeRecordSize || dataSize < 0 || dataOffset + dataSize > size
            || next <= record)
            Invalid();
        const auto* key = reinterpret_cast<const char*>(r);
        // A key filling all 64 bytes has no terminator, so strnlen bounds it.
        std::string name(key, strnlen(key, kThemeKeySize));
        const uint8_t* data = base + dataOffset;
        switch (static_cast<TsuiThemeEntryType>(r[kThemeKeySize])) {
        case TsuiThemeEntryType::File: {
            // Each embedded file is copied into its own stream, so nothing refers to the input
            // bytes after Parse returns.
            auto stream = std::make_unique<rtl::TMemoryStream>();
            stream->WriteBuffer(data, dataSize);
            stream->SetPosition(0);
            lists.files.emplace_back(std::move(name), std::move(stream));
            break;
        }
        case TsuiThemeEntryType::Integer:
            if (dataSize != 4)
                Invalid();
            lists.integers.emplace_back(std::move(name), GetInt32(data));
            break;
        case TsuiThemeEntryType::Boolean:
            if (dataSize != 1)
                Invalid();
            // The byte is stored as read, so any non-zero byte reads as true in GetBool.
            lists.booleans.emplace_back(std::move(name), data[0]);
            break;
        case TsuiThemeEntryType::String:
            lists.strings.emplace_back(
                std::move(name), std::string(reinterpret_cast<const char*>(data), dataSize));
            break;
        default:
            break; // a kind this program does not know is skipped
        }
        record = next;
    }
}

rtl::TMemoryStream* TsuiThemeFileReader::GetFile(std::string_view key) const
{
    auto it = Find(files_, key);
    if (it == files_.end())
        return nullptr;
    // The stream is rewound on every call, so each caller starts at the beginning. It stays owned
    // by the reader until a successful Load replaces it.
    it->second->SetPosition(0);
    return it->second.get();
}

int32_t TsuiThemeFileReader::GetInteger(std::string_view key) const
{
    auto it = Find(integers_, key);
    // A stored -1 cannot be told apart from a missing key.
    return it == integers_.end() ? -1 : it->second;
}

bool TsuiThemeFileReader::GetBool(std::string_view key) const
{
    auto it = Find(booleans_, key);
    return it != booleans_.end() && it->second != 0;
}

std::string TsuiThemeFileReader::GetStr(std::string_view key) const
{
    auto it = Find(strings_, key);
    return it == strings_.end() ? std::string() : it->second;
}

} // namespace skin
