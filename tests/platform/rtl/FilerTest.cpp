/*
 * Tests the binary value stream: TWriter appends type-tagged values to a stream, and a TReader on
 * the same stream, once rewound, reads them back in the same order. NextValue reports the tag of
 * the coming value without consuming it, so the typed read after it still sees the whole value. A
 * read of the wrong kind raises EReadError with "Invalid property value", and data that runs out
 * raises it with "Stream read error".
 */
#include "platform/rtl/Filer.h"
#include "TempDir.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using rtl::TValueType;

TEST(Filer, ValuesRoundTripInTheirSmallestForm)
{
    rtl::TMemoryStream stream;
    rtl::TWriter w(stream);
    // Each integer takes the narrowest signed width that holds it: -128 and 127 fit in 8 bits, 128
    // and -32768 need 16, 40000 and the 32-bit bounds need 32, and the rest 64, as the kinds table
    // below lists.
    const int64_t ints[]
        = { 0, -128, 127, 128, -32768, 40000, INT32_MIN, INT32_MAX, INT64_MIN, int64_t(1) << 40 };
    for (int64_t v : ints)
        w.WriteInteger(v);
    w.WriteBoolean(true);
    w.WriteFloat(2.5);
    w.WriteSingle(0.1f);
    w.WriteString("short");
    // 300 characters are too many for the short string form and come back tagged vaLString; the
    // non-ASCII text comes back tagged vaUTF8String.
    w.WriteString(std::string(300, 'x'));
    w.WriteString("Ωmega");
    w.WriteIdent("clBtnFace");
    // An identifier spelled True is written as the vaTrue tag, yet ReadIdent still returns the
    // text True.
    w.WriteIdent("True");
    w.WriteSet({ "fsBold", "fsItalic" });
    w.WriteListBegin();
    w.WriteInteger(5);
    w.WriteInteger(-1);
    w.WriteListEnd();
    const uint8_t blob[] = { 1, 2, 3, 0 };
    w.WriteBinary(blob, sizeof blob);
    // The callback writes into a stream whose contents become the blob; the matching read hands
    // the blob back to a callback as a stream.
    w.WriteBinary([](rtl::TStream& s) { s.WriteText("SkinData"); });

    stream.SetPosition(0);
    rtl::TReader r(stream);
    const TValueType kinds[] = { TValueType::vaInt8, TValueType::vaInt8, TValueType::vaInt8,
        TValueType::vaInt16, TValueType::vaInt16, TValueType::vaInt32, TValueType::vaInt32,
        TValueType::vaInt32, TValueType::vaInt64, TValueType::vaInt64 };
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(r.NextValue(), kinds[i]) << ints[i];
        EXPECT_EQ(r.ReadInt64(), ints[i]);
    }
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadFloat(), 2.5);
    EXPECT_EQ(r.ReadSingle(), 0.1f);
    EXPECT_EQ(r.ReadString(), "short");
    EXPECT_EQ(r.NextValue(), TValueType::vaLString);
    EXPECT_EQ(r.ReadString(), std::string(300, 'x'));
    EXPECT_EQ(r.NextValue(), TValueType::vaUTF8String);
    EXPECT_EQ(r.ReadString(), "Ωmega");
    EXPECT_EQ(r.ReadIdent(), "clBtnFace");
    EXPECT_EQ(r.NextValue(), TValueType::vaTrue);
    EXPECT_EQ(r.ReadIdent(), "True");
    EXPECT_EQ(r.ReadSet(), (std::vector<std::string> { "fsBold", "fsItalic" }));
    r.ReadListBegin();
    std::vector<int> items;
    // EndOfList only looks for the list terminator, and ReadListEnd then consumes it.
    while (!r.EndOfList())
        items.push_back(r.ReadInteger());
    r.ReadListEnd();
    EXPECT_EQ(items, (std::vector<int> { 5, -1 }));
    EXPECT_EQ(r.ReadBinary(), std::vector<uint8_t>(blob, blob + 4));
    r.ReadBinary([](rtl::TStream& s) { EXPECT_EQ(s.ReadRest(), "SkinData"); });
    // Every byte written has been read, with nothing left over.
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Filer, ReadsTheFormsOthersWrote)
{
    // 80-bit extended 1.5, a UTF-16 string with a surrogate pair, a currency value to skip.
    const uint8_t bytes[] = {
        5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F, // vaExtended 1.5
        18, 3, 0, 0, 0, 'A', 0, 0x3D, 0xD8, 0x00, 0xDE, // vaWString "A😀"
        16, 1, 0, 0, 0, 0, 0, 0, 0, // vaCurrency
        14, 2, 1, 1, 1, 'X', 2, 7, 0, 0, // vaCollection: order 1, (X = 7)
    };
    rtl::TMemoryStream stream;
    stream.WriteBuffer(bytes, sizeof bytes);
    stream.SetPosition(0);
    rtl::TReader r(stream);
    // The reader converts forms this writer does not produce here, an extended float to double and
    // UTF-16 with a surrogate pair to UTF-8, and SkipValue steps over whole values, a nested
    // collection included.
    EXPECT_EQ(r.ReadFloat(), 1.5);
    EXPECT_EQ(r.ReadString(), "A😀");
    r.SkipValue();
    r.SkipValue();
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Filer, BadOrShortDataRaisesReadErrors)
{
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        // Performs the one read that must fail on the given bytes.
        std::function<void(rtl::TReader&)> read;
        const char* message;
    } cases[] = {
        { "wrong type", { 6, 1, 'a' }, [](rtl::TReader& r) { r.ReadInteger(); }, "Invalid property value" },
        { "unknown type byte", { 99 }, [](rtl::TReader& r) { r.SkipValue(); }, "Invalid property value" },
        { "int64 for an integer", { 19, 0, 0, 0, 0, 1, 0, 0, 0 }, [](rtl::TReader& r) { r.ReadInteger(); },
            "Invalid property value" },
        { "not a list", { 2, 1 }, [](rtl::TReader& r) { r.ReadListBegin(); }, "Invalid property value" },
        { "cut integer", { 4, 1, 2 }, [](rtl::TReader& r) { r.ReadInteger(); }, "Stream read error" },
        { "string longer than the stream", { 12, 0xFF, 0xFF, 0xFF, 0x7F, 'a' },
            [](rtl::TReader& r) { r.ReadString(); }, "Stream read error" },
        { "negative length", { 12, 0xFF, 0xFF, 0xFF, 0xFF }, [](rtl::TReader& r) { r.ReadString(); },
            "Stream read error" },
        { "binary longer than the stream", { 10, 0, 0, 0, 0x40, 1 }, [](rtl::TReader& r) { r.ReadBinary(); },
            "Stream read error" },
        { "unended list", { 1, 2, 1, 2, 2 }, [](rtl::TReader& r) { r.SkipValue(); }, "Stream read error" },
        { "empty stream", {}, [](rtl::TReader& r) { r.NextValue(); }, "Stream read error" },
    };
    for (const auto& c : cases) {
        rtl::TMemoryStream stream;
        stream.WriteBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        stream.SetPosition(0);
        rtl::TReader r(stream);
        try {
            // Reaching the next line means the read succeeded, which every case counts as a
            // failure.
            c.read(r);
            ADD_FAILURE() << c.what;
        } catch (const rtl::EReadError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    // Nesting deeper than any real stream ends with an error, not a stack overflow.
    std::vector<uint8_t> deep(100000, 1);
    rtl::TMemoryStream stream;
    stream.WriteBuffer(deep.data(), static_cast<int64_t>(deep.size()));
    stream.SetPosition(0);
    rtl::TReader r(stream);
    // The error must come before skipping recurses 100000 levels deep.
    EXPECT_THROW(r.SkipValue(), rtl::EReadError);
}

TEST(Streams, MemoryAndFileStreamsBehaveAlike)
{
    rtl::TMemoryStream mem;
    mem.WriteText("hello");
    mem.SetPosition(10); // writing past the end fills the gap with zeros
    mem.WriteText("!");
    EXPECT_EQ(mem.Size(), 11);
    // Bytes 5 to 9 are the gap, so index 7 reads zero.
    EXPECT_EQ(mem.Memory()[7], 0);
    mem.SetPosition(0);
    char buf[4];
    EXPECT_EQ(mem.Read(buf, 4), 4);
    mem.Seek(-2, rtl::TSeekOrigin::soEnd);
    // Read returns how many bytes it got, only 2 when two remain, while ReadBuffer raises when it
    // cannot fill the whole request.
    EXPECT_EQ(mem.Read(buf, 4), 2);
    EXPECT_THROW(mem.ReadBuffer(buf, 1), rtl::EReadError);
    EXPECT_THROW(mem.Seek(-1, rtl::TSeekOrigin::soBeginning), rtl::EStreamError);

    TempDir dir;
    const std::string path = dir / "stream.bin";
    mem.SaveToFile(path);
    rtl::TMemoryStream back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Bytes(), mem.Bytes());
    {
        rtl::TFileStream file(path, rtl::fmOpenReadWrite);
        EXPECT_EQ(file.Size(), 11);
        // Truncating to 5 bytes leaves hello; CopyFrom with a count of 0 then copies the whole
        // file from its start, though the file position was at its end.
        file.SetSize(5);
        file.Seek(0, rtl::TSeekOrigin::soEnd);
        file.WriteText("-world");
        rtl::TStringStream copy;
        copy.CopyFrom(file, 0);
        EXPECT_EQ(copy.DataString(), "hello-world");
    }
    std::remove(path.c_str());
    try {
        rtl::TFileStream missing(path, rtl::fmOpenRead);
        ADD_FAILURE();
    } catch (const rtl::EFOpenError& e) {
        // The open error adds the system's reason to the quoted file name.
        EXPECT_EQ(e.Message(), "Cannot open file \"" + path + "\". No such file or directory");
    }
    EXPECT_THROW(rtl::TFileStream(dir / "no/such/dir/x", rtl::fmCreate), rtl::EFCreateError);
}

} // namespace
