/*
 * Tests the packed byte format and its stream framing. A packet starts with a control byte: below
 * 0x80 it is a run count followed by the byte to repeat, 0x80 plus n is followed by n literal
 * bytes, and no packet holds more than 125 bytes. cxWritePacked writes a header holding the stated
 * size and an XDBM mark ahead of the packets. cxReadPacked reads from the current position,
 * answers false and restores the position when the mark is absent, and throws EReadError for
 * damaged data.
 */
#include "lookandfeel/cxPackedBitmapData.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace lookandfeel;
using Bytes = std::vector<uint8_t>;

namespace {

TEST(PackedBitmapData, PacketsOfRunsAndLiterals)
{
    struct Case {
        const char* name;
        Bytes input, packets;
    };
    Bytes run300(300, 0xAB);
    // 300 equal bytes split as 125 + 125 + 50, each a run packet of count then byte.
    Bytes expected300 { 125, 0xAB, 125, 0xAB, 50, 0xAB };
    Bytes literal130;
    for (int i = 0; i < 130; ++i)
        literal130.push_back(static_cast<uint8_t>(i));
    Bytes expected130 { 0x80 + 125 };
    expected130.insert(expected130.end(), literal130.begin(), literal130.begin() + 125);
    expected130.push_back(0x80 + 5);
    expected130.insert(expected130.end(), literal130.begin() + 125, literal130.end());
    // {1, 2, 7, 7, 7} becomes a literal of two (0x82, 1, 2) then a run of three 7s; a lone
    // trailing 9 becomes a literal of one, 0x81; an empty input gives no packets.
    const Case cases[] = {
        { "run of 300", run300, expected300 },
        { "literal then run", { 1, 2, 7, 7, 7 }, { 0x82, 1, 2, 3, 7 } },
        { "single byte at the end", { 7, 7, 9 }, { 2, 7, 0x81, 9 } },
        { "literal of 130", literal130, expected130 },
        { "empty", {}, {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cxPackBytes(c.input), c.packets) << c.name;
        EXPECT_EQ(cxUnpackBytes(c.packets), c.input) << c.name;
    }
}

TEST(PackedBitmapData, StreamRoundTripAndPlainData)
{
    const Bytes data { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9 };
    rtl::TMemoryStream stream;
    stream.WriteBuffer("xy", 2); // the packed data need not start the stream
    cxWritePacked(stream, data);
    ASSERT_EQ(stream.Size(), 2 + kPackedHeaderSize + static_cast<int64_t>(cxPackBytes(data).size()));
    stream.SetPosition(2);
    Bytes read;
    ASSERT_TRUE(cxReadPacked(stream, read));
    EXPECT_EQ(read, data);
    EXPECT_EQ(stream.Position(), stream.Size());

    rtl::TMemoryStream plain; // no "XDBM" at offset 4: put back where it started
    plain.WriteBuffer("ab", 2);
    plain.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    plain.SetPosition(2);
    EXPECT_FALSE(cxReadPacked(plain, read));
    EXPECT_EQ(plain.Position(), 2);
}

TEST(PackedBitmapData, DamagedStreamsAreRefused)
{
    // Builds a stream whose first four bytes state the unpacked size, followed by the mark, two
    // more header bytes and the given packets.
    auto stream = [](uint32_t size, const Bytes& packets) {
        auto s = std::make_unique<rtl::TMemoryStream>();
        s->WriteBuffer(&size, 4);
        s->WriteBuffer("XDBM\x01\x00", 6);
        if (!packets.empty())
            s->WriteBuffer(packets.data(), static_cast<int64_t>(packets.size()));
        s->SetPosition(0);
        return s;
    };
    const struct {
        const char* name;
        uint32_t size;
        Bytes packets;
    } cases[] = {
        { "stated size past the end", 100, { 0x81, 1 } },
        { "literal past the end", 3, { 0x85, 1, 2 } },
        { "run without its byte", 1, { 5 } },
        { "packet of no bytes", 2, { 0x80, 1 } },
        { "huge stated size", 0xFFFFFFFFu, {} },
    };
    for (const auto& c : cases) {
        Bytes read;
        auto s = stream(c.size, c.packets);
        EXPECT_THROW(cxReadPacked(*s, read), rtl::EReadError) << c.name;
    }
    // The run packet {125, 0} expands to 125 bytes, past the limit of 100 given to cxUnpackBytes.
    const Bytes bomb { 125, 0 };
    EXPECT_THROW(cxUnpackBytes(bomb, 100), rtl::EReadError); // more than the limit
}

} // namespace
