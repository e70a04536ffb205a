#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte streams: the abstract TStream with its checked helpers, and memory, file and string streams.
namespace rtl {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// TFileStream modes: one access mode, optionally with a sharing flag (sharing is not enforced here).
enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

class TStream : public TObject {
public:
    // Transfer up to count bytes; answer how many moved (fewer only at the end of the data).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Answers the new position. Seeking before the start raises EStreamError.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t size);

    // Exactly count bytes or EReadError / EWriteError ("Stream read error", "Stream write error").
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source's position; count 0 copies all of source from its start.
    int64_t CopyFrom(TStream& source, int64_t count);

    // Everything from the position to the end.
    std::string ReadRest();
    void WriteText(std::string_view text) { WriteBuffer(text.data(), static_cast<int64_t>(text.size())); }
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    void SetSize(int64_t size) override;

    void Clear();
    const uint8_t* Memory() const noexcept { return data_.data(); }
    uint8_t* Memory() noexcept { return data_.data(); }
    const std::vector<uint8_t>& Bytes() const noexcept { return data_; }

    // Replace the contents with all of the stream (from its start) or the file; position 0.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const std::string& fileName);
    // Write all of the contents to the stream at its position, or to a new file.
    void SaveToStream(TStream& stream) const;
    void SaveToFile(const std::string& fileName) const;

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

class TFileStream : public TStream {
public:
    // Raises EFCreateError ("Cannot create file ...") or EFOpenError ("Cannot open file ...").
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

    const std::string& FileName() const noexcept { return fileName_; }
    int Handle() const noexcept { return fd_; }

private:
    std::string fileName_;
    int fd_ = -1;
};

class TStringStream : public TStream {
public:
    explicit TStringStream(std::string data = {})
        : data_(std::move(data))
    {
    }

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    void SetSize(int64_t size) override;

    const std::string& DataString() const noexcept { return data_; }
    // Up to count bytes from the position.
    std::string ReadString(int64_t count);
    void WriteString(std::string_view text) { WriteText(text); }

private:
    std::string data_;
    int64_t position_ = 0;
};

} // namespace rtl
