#pragma once

// The packed form of a bitmap's form-resource data: a header (the size of the packed data that
// follows, the magic "XDBM", version 1) and packets. A packet is a control byte c and its data:
// below 0x80 a run (one byte standing for c copies of itself), else a literal of c - 0x80 bytes.
// Counts run from 1 to 125.
//
// The reader trusts nothing it reads: every count is checked against what the stream holds and
// against the stated size, and a damaged stream is refused with EReadError.

#include "platform/rtl/Streams.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lookandfeel {

inline constexpr int kPackedHeaderSize = 10;
inline constexpr int kPackedMaxCount = 125;
// Refuses a stated unpacked size above this (a bitmap's data never comes near it).
inline constexpr uint64_t kPackedMaxUnpackedSize = 256u << 20;

// The packets of `data` (no header).
std::vector<uint8_t> cxPackBytes(std::span<const uint8_t> data);
// The bytes the packets stand for; EReadError for a packet that runs past the end or stands
// for more than maxSize bytes.
std::vector<uint8_t> cxUnpackBytes(std::span<const uint8_t> packets, uint64_t maxSize = kPackedMaxUnpackedSize);

// Writes header and packets of `data` at the stream's position.
void cxWritePacked(rtl::TStream& stream, std::span<const uint8_t> data);
// At the stream's position: when the header carries "XDBM", reads and unpacks its packets and
// answers true with the bytes in `data`; otherwise puts the stream back where it was and answers
// false. EReadError for a packed stream that is damaged or shorter than its stated size.
bool cxReadPacked(rtl::TStream& stream, std::vector<uint8_t>& data);

} // namespace lookandfeel
