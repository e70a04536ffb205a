/*
 * Run-length packs and unpacks bytes, and stores them in a stream behind a ten-byte header.
 * Writing packs first, then puts the packed length, the magic and the version ahead of the
 * packets. Reading checks the magic and compares the stated length with what the stream still
 * holds. It then unpacks with the default size limit. A stream without the magic is left at its
 * starting position, so the caller can read it another way.
 */
#include "lookandfeel/cxPackedBitmapData.h"

#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace lookandfeel {

namespace {

constexpr char kMagic[4] = { 'X', 'D', 'B', 'M' };
constexpr uint16_t kVersion = 1;

// Every damage path ends here, so callers see a single exception type with the reason appended to
// a fixed prefix.
[[noreturn]] void Damaged(const char* what)
{
    throw rtl::EReadError(std::string("Packed bitmap data is damaged: ") + what);
}

} // namespace

std::vector<uint8_t> cxPackBytes(std::span<const uint8_t> data)
{
    std::vector<uint8_t> out;
    const size_t n = data.size();
    size_t i = 0;
    while (i < n) {
        // Two equal bytes open a run and a lone byte goes into a literal; for example {5,5,5,7,8}
        // packs as {3,5} followed by {0x82,7,8}.
        if (i + 1 < n && data[i] == data[i + 1]) {
            size_t j = i + 2;
            while (j < n && data[j] == data[i] && j - i < kPackedMaxCount)
                ++j;
            out.push_back(static_cast<uint8_t>(j - i));
            out.push_back(data[i]);
            i = j;
        } else {
            size_t j = i + 1;
            // A literal stops at the count limit or just before a pair of equal bytes, so that
            // pair can start a run of its own.
            while (j < n && j - i < kPackedMaxCount && !(j + 1 < n && data[j] == data[j + 1]))
                ++j;
            out.push_back(static_cast<uint8_t>(0x80 + (j - i)));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                data.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return out;
}

std::vector<uint8_t> cxUnpackBytes(std::span<const uint8_t> packets, uint64_t maxSize)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < packets.size()) {
        const uint8_t c = packets[i++];
        // Control bytes 0 and 0x80 both give a count of 0 and are refused; any other count here
        // ranges from 1 to 127.
        const size_t count = c < 0x80 ? c : c - 0x80u;
        if (count == 0)
            Damaged("a packet of no bytes");
        // Checked before inserting, so damaged packets cannot make the output grow beyond maxSize.
        if (out.size() + count > maxSize)
            Damaged("more data than a bitmap holds");
        if (c < 0x80) {
            if (i >= packets.size())
                Damaged("a run without its byte");
            out.insert(out.end(), count, packets[i++]);
        } else {
            // Written as a subtraction so that i + count cannot overflow; i is never beyond the
            // end at this point.
            if (packets.size() - i < count)
                Damaged("a literal past the end");
            out.insert(out.end(), packets.begin() + static_cast<std::ptrdiff_t>(i),
                packets.begin() + static_cast<std::ptrdiff_t>(i + count));
            i += count;
        }
    }
    return out;
}

void cxWritePacked(rtl::TStream& stream, std::span<const uint8_t> data)
{
    const std::vector<uint8_t> packets = cxPackBytes(data);
    uint8_t header[kPackedHeaderSize];
    const uint32_t size = static_cast<uint32_t>(packets.size());
    // Bytes 0 to 3 hold the packed size low byte first, 4 to 7 the magic, and 8 and 9 the version
    // low byte first.
    for (int b = 0; b < 4; ++b)
        header[b] = static_cast<uint8_t>(size >> (8 * b));
    std::memcpy(header + 4, kMagic, 4);
    header[8] = static_cast<uint8_t>(kVersion);
    header[9] = static_cast<uint8_t>(kVersion >> 8);
    stream.WriteBuffer(header, kPackedHeaderSize);
    if (!packets.empty())
        stream.WriteBuffer(packets.data(), static_cast<int64_t>(packets.size()));
}

bool cxReadPacked(rtl::TStream& stream, std::vector<uint8_t>& data)
{
    const int64_t start = stream.Position();
    const int64_t available = stream.Size() - start;
    uint8_t header[kPackedHeaderSize];
    // Short-circuit order matters: nothing is read when fewer than ten bytes remain, and every
    // refusal rewinds to start.
    if (available < kPackedHeaderSize || stream.Read(header, kPackedHeaderSize) != kPackedHeaderSize
        || std::memcmp(header + 4, kMagic, 4) != 0) {
        stream.SetPosition(start);
        return false;
    }
    // The version is not compared: every version so far packs the same way.
    uint32_t size = 0;
    for (int b = 0; b < 4; ++b)
        size |= static_cast<uint32_t>(header[b]) << (8 * b);
    // available is at least the header size here, so the right side is never negative when
    // compared with the widened size.
    if (size > available - kPackedHeaderSize)
        Damaged("its stated size is larger than the stream");
    std::vector<uint8_t> packets(size);
    if (size)
        stream.ReadBuffer(packets.data(), size);
    data = cxUnpackBytes(packets);
    return true;
}

} // namespace lookandfeel
