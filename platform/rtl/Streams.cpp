/*
 * Implements the byte streams. TStream builds size queries, exact-count transfers, copying and
 * read-to-end on the three virtual primitives Read, Write and Seek. The memory and string streams
 * share templated helpers that treat their container and position alike, while the file stream
 * wraps a POSIX descriptor. Positions are int64_t and are checked for negative and overflowing
 * values before use.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

// Resolves a seek request against a size and a current position.
int64_t Target(int64_t offset, TSeekOrigin origin, int64_t position, int64_t size)
{
    // Example: offset -3 from soEnd with size 10 gives 7; offset -11 would give -1 and raise.
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning:
        base = 0;
        break;
    case TSeekOrigin::soCurrent:
        base = position;
        break;
    case TSeekOrigin::soEnd:
        base = size;
        break;
    }
    // The first test catches base + offset overflowing before it is computed; positions past the
    // end are allowed.
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0)
        throw EStreamError("Invalid stream position");
    return base + offset;
}

// Containers stay below a size that a vector can hold, whatever the caller asks for.
constexpr int64_t kMaxMemory = int64_t(1) << 40;

// The memory stream keeps bytes in a vector, the string stream in a string; both move through
// them alike.
template<class Bytes> int64_t ReadBytes(const Bytes& data, int64_t& position, void* buffer, int64_t count)
{
    const int64_t size = static_cast<int64_t>(data.size());
    // Reading at or past the end, or with a count of zero or less, moves nothing and leaves the
    // position as it is.
    if (count <= 0 || position >= size)
        return 0;
    const int64_t n = std::min(count, size - position);
    std::memcpy(buffer, data.data() + position, static_cast<size_t>(n));
    position += n;
    return n;
}

template<class Bytes> int64_t WriteBytes(Bytes& data, int64_t& position, const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // Written as a subtraction so that position + count cannot overflow; the cap keeps the
    // container within a size it can hold.
    if (position > kMaxMemory - count)
        throw EOutOfResources(msg::MemoryStreamError);
    const int64_t end = position + count;
    // A write past the end grows the container first; resizing fills any gap left by an earlier
    // seek with zero bytes.
    if (end > static_cast<int64_t>(data.size()))
        data.resize(static_cast<size_t>(end));
    std::memcpy(data.data() + position, buffer, static_cast<size_t>(count));
    position = end;
    return count;
}

template<class Bytes> void ResizeBytes(Bytes& data, int64_t& position, int64_t size)
{
    if (size < 0 || size > kMaxMemory)
        throw EOutOfResources(msg::MemoryStreamError);
    data.resize(static_cast<size_t>(size));
    // Shrinking below the position pulls the position back to the new end.
    position = std::min(position, size);
}

} // namespace

int64_t TStream::Size()
{
    // The size is found by seeking, so the position is saved first and restored after the seek to
    // the end.
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    throw EStreamError("Stream cannot change its size");
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // A zero count succeeds without calling Read; a negative count or a short transfer raises.
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw EReadError(msg::ReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw EWriteError(msg::WriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Count 0 rewinds the source and takes its whole size.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // The buffer holds at most 64 KiB plus one byte, however large count is, and the data moves in
    // chunks of that size.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, 64 * 1024)) + 1);
    int64_t left = count;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
        // ReadBuffer raises if the source runs out before count bytes have moved.
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

std::string TStream::ReadRest()
{
    std::string out;
    char buffer[64 * 1024];
    for (;;) {
        // Stops at the first Read that moves nothing, which is how these streams answer at the end
        // of their data.
        const int64_t n = Read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// --- TMemoryStream ---

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    return ReadBytes(data_, position_, buffer, count);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    return WriteBytes(data_, position_, buffer, count);
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    position_ = Target(offset, origin, position_, Size());
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    ResizeBytes(data_, position_, size);
}

void TMemoryStream::Clear()
{
    data_.clear();
    // shrink_to_fit lets the vector give back its memory, not only drop its bytes.
    data_.shrink_to_fit();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream)
{
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    // SetSize clamps the old position, which is then reset to 0; the bytes are read directly into
    // the resized vector.
    SetSize(size);
    position_ = 0;
    if (size > 0)
        stream.ReadBuffer(data_.data(), size);
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) const
{
    // Writes at the target's current position; empty contents write nothing.
    if (!data_.empty())
        stream.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : fileName_(fileName)
{
    // Any mode whose high byte equals fmCreate's creates: the file is made or truncated and opened
    // for reading and writing, with permissions 0666 as reduced by the process umask.
    if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
        fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw EFCreateError(Format(msg::FCreateError, { fileName, std::strerror(errno) }));
        return;
    }
    int flags = O_CLOEXEC;
    // Only the low two bits choose the access; the sharing flags are ignored, and the value 3
    // opens read-only.
    switch (mode & 3) {
    case fmOpenWrite:
        flags |= O_WRONLY;
        break;
    case fmOpenReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    fd_ = ::open(fileName.c_str(), flags);
    if (fd_ >= 0) {
        struct stat st { };
        // POSIX lets a directory be opened read-only, so it is rejected here and errno is set so
        // the message names the cause.
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            errno = EISDIR;
        }
    }
    if (fd_ < 0)
        throw EFOpenError(Format(msg::FOpenError, { fileName, std::strerror(errno) }));
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n
            = ::read(fd_, p + done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    int64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n
            = ::write(fd_, p + done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning
        ? SEEK_SET
        : (origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END);
    // lseek refuses a negative result, which becomes the same error the memory streams raise;
    // positions past the end are allowed.
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0)
        throw EStreamError("Invalid stream position");
    return r;
}

void TFileStream::SetSize(int64_t size)
{
    // A negative size is refused before ftruncate is called; growing the file fills the new part
    // with zero bytes.
    if (size < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw EWriteError(msg::WriteError);
    // After shrinking, a position beyond the new end is pulled back to it.
    if (Position() > size)
        SetPosition(size);
}

// --- TStringStream ---

int64_t TStringStream::Read(void* buffer, int64_t count)
{
    return ReadBytes(data_, position_, buffer, count);
}

int64_t TStringStream::Write(const void* buffer, int64_t count)
{
    return WriteBytes(data_, position_, buffer, count);
}

int64_t TStringStream::Seek(int64_t offset, TSeekOrigin origin)
{
    position_ = Target(offset, origin, position_, Size());
    return position_;
}

void TStringStream::SetSize(int64_t size)
{
    ResizeBytes(data_, position_, size);
}

std::string TStringStream::ReadString(int64_t count)
{
    std::string out;
    // Works like ReadBytes but copies into a new string; a count reaching past the end gives the
    // remaining bytes.
    if (count <= 0 || position_ >= Size())
        return out;
    const int64_t n = std::min(count, Size() - position_);
    out.assign(data_, static_cast<size_t>(position_), static_cast<size_t>(n));
    position_ += n;
    return out;
}

} // namespace rtl
