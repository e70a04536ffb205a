/*
 * Checks the theme-file writer and reader against hand-built bytes. The helpers build the layout
 * directly: a 24-byte header, then 77-byte records, each followed by its data, ended by a
 * terminator record. The writer's output is compared byte for byte with this layout. The reader is
 * fed edited, damaged and oversized files, and must either load all of a file or refuse it with
 * its one message and keep what it held before.
 */
#include "skin/SUIThemeFile.h"

#include "platform/rtl/Exceptions.h"
#include "tests/platform/rtl/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace skin;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream truncates the file, and binary mode writes the bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the four bytes of v in the machine's byte order, which these tests take as the file's.
// The caller must leave offset + 4 within bytes.
void Put(std::string& bytes, size_t offset, int32_t v)
{
    std::memcpy(bytes.data() + offset, &v, 4);
}

// Builds one record. The key takes bytes 0 to 63, zero-padded, and is cut at 64 characters. The
// type is at 64, and the data offset, data size and next-record offset are at 65, 69 and 73. For
// example, Record("A", 1, 101, 4, 105) is an integer record at 24 whose four data bytes follow it
// at 101, so the next record starts at 105.
std::string Record(const std::string& key, uint8_t type, int32_t dataOffset, int32_t size, int32_t next)
{
    std::string r(77, '\0');
    std::memcpy(r.data(), key.data(), std::min<size_t>(key.size(), 64));
    r[64] = static_cast<char>(type);
    Put(r, 65, dataOffset);
    Put(r, 69, size);
    Put(r, 73, next);
    return r;
}

// Builds the header: 12 identifying bytes, the header size at 12, the value 1 at 16 and the first
// record's offset at 20. With the default 24 and 24, the first record sits right after the header.
std::string Header(int32_t headerSize = 24, int32_t first = 24)
{
    std::string h("ZEDUzov_TB\0\0", 12);
    h.resize(24, '\0');
    Put(h, 12, headerSize);
    Put(h, 16, 1);
    Put(h, 20, first);
    return h;
}

// The record the writer emits last. Without it a file is refused, as the "no terminator" case
// shows.
std::string Terminator()
{
    return Record("", 2, 0, 0, 0);
}

} // namespace

TEST(ThemeFile, EmptyWriterGivesHeaderAndTerminator)
{
    TempDir dir;
    {
        TsuiThemeFileWriter writer(dir / "empty.sui"); // the destructor saves
    }
    // The file is exactly 24 + 77 = 101 bytes.
    const std::string bytes = ReadFile(dir / "empty.sui");
    EXPECT_EQ(bytes, Header() + Terminator());
    TsuiThemeFileReader reader(dir / "empty.sui");
    EXPECT_EQ(reader.FileCount() + reader.IntegerCount() + reader.BoolCount() + reader.StrCount(), 0);
    EXPECT_TRUE(IsSUIThemeFile(dir / "empty.sui"));
}

// Entries come out grouped files, strings, integers, booleans, whatever order they were added in,
// byte for byte as the format lays them out.
TEST(ThemeFile, WriterLayoutIsByteExact)
{
    TempDir dir;
    WriteFile(dir / "pic.bmp", "BMxyz");
    TsuiThemeFileWriter writer(dir / "t.sui");
    writer.AddBool("Flag", true);
    writer.AddInteger("FormBackgroundColor", 0xDEEBEF);
    writer.AddStr("Name", "Blue");
    writer.AddFile("ButtonImage", dir / "pic.bmp");
    writer.AddInteger("Neg", -2);
    writer.Save();

    std::string expect = Header();
    // Appends one record whose data follows it and whose next offset points past the data. The
    // first call has at = 24, so the data is at 101 with 5 bytes and the next offset is 106. The
    // second record then starts at 106, with its data at 183.
    auto add = [&](const std::string& key, uint8_t type, const std::string& data) {
        const auto at = static_cast<int32_t>(expect.size());
        const auto size = static_cast<int32_t>(data.size());
        expect += Record(key, type, at + 77, size, at + 77 + size) + data;
    };
    // The integer data as the four bytes Put would write.
    auto le = [](int32_t v) {
        std::string s(4, '\0');
        std::memcpy(s.data(), &v, 4);
        return s;
    };
    // The type codes used here are 0 for a file, 3 for a string, 1 for an integer and 2 for a
    // boolean.
    add("ButtonImage", 0, "BMxyz");
    add("Name", 3, "Blue");
    add("FormBackgroundColor", 1, le(0xDEEBEF));
    add("Neg", 1, le(-2));
    add("Flag", 2, std::string(1, '\1'));
    expect += Terminator();
    EXPECT_EQ(ReadFile(dir / "t.sui"), expect);

    TsuiThemeFileReader reader(dir / "t.sui");
    // Lookups ignore case in the key.
    EXPECT_EQ(reader.GetInteger("formbackgroundcolor"), 0xDEEBEF);
    EXPECT_EQ(reader.GetInteger("Neg"), -2);
    EXPECT_EQ(reader.GetStr("NAME"), "Blue");
    EXPECT_TRUE(reader.GetBool("flag"));
    // Booleans and integers are separate lists.
    EXPECT_EQ(reader.GetInteger("Flag"), -1);
    EXPECT_FALSE(reader.GetBool("Neg"));
    rtl::TMemoryStream* pic = reader.GetFile("BUTTONIMAGE");
    ASSERT_NE(pic, nullptr);
    // A returned stream starts at position 0.
    EXPECT_EQ(pic->Position(), 0);
    EXPECT_EQ(pic->ReadRest(), "BMxyz");
    // Asked again, the stream is rewound.
    EXPECT_EQ(reader.GetFile("ButtonImage")->ReadRest(), "BMxyz");
    // A missing key gives nullptr for a file and an empty string for a string. It gives -1 for an
    // integer and false for a boolean.
    EXPECT_EQ(reader.GetFile("Missing"), nullptr);
    EXPECT_EQ(reader.GetStr("Missing"), "");
}

TEST(ThemeFile, LongKeysAreCutTo64Characters)
{
    TempDir dir;
    const std::string key70(70, 'k');
    const std::string key64(64, 'j');
    {
        TsuiThemeFileWriter writer(dir / "k.sui");
        // A key of 70 characters is stored as its first 64.
        writer.AddInteger(key70, 7);
        writer.AddInteger(key64, 8);
    }
    TsuiThemeFileReader reader(dir / "k.sui");
    EXPECT_EQ(reader.GetInteger(key70.substr(0, 64)), 7);
    // The full 70-character key no longer matches the stored 64.
    EXPECT_EQ(reader.GetInteger(key70), -1);
    // A key of exactly 64 characters fills the key field with no zero byte after it, and it is
    // still found.
    EXPECT_EQ(reader.GetInteger(key64), 8);
}

// What a user does to a theme: write it, change one value with a hex editor, load it.
TEST(ThemeFile, HandEditedValueLoads)
{
    TempDir dir;
    {
        TsuiThemeFileWriter writer(dir / "e.sui");
        writer.AddInteger("ControlBorderColor", 0x686868);
        writer.AddBool("ButtonTransparentBool", false);
    }
    std::string bytes = ReadFile(dir / "e.sui");
    // The integer's value follows the header and its record.
    Put(bytes, 24 + 77, 0x7F7F7F);
    // The writer puts integers before booleans. The integer record is at 24 with its data at 101,
    // and the boolean record is at 105 with its data at 182.
    bytes[24 + 77 + 4 + 77] = 1;
    WriteFile(dir / "e.sui", bytes);
    TsuiThemeFileReader reader(dir / "e.sui");
    EXPECT_EQ(reader.GetInteger("ControlBorderColor"), 0x7F7F7F);
    EXPECT_TRUE(reader.GetBool("ButtonTransparentBool"));
}

TEST(ThemeFile, MagicTest)
{
    TempDir dir;
    struct Case {
        std::string bytes;
        bool magic;
    } cases[] = {
        { std::string("ZEDUzov_TB\0\0", 12), true },
        { Header() + Terminator(), true },
        { std::string("zeduzov_tb\0\0", 12), false },
        { std::string("ZEDUzov_TBX\0", 12), false },
        { "ZEDUzov_T", false },
        { "", false },
    };
    // Only the first 12 bytes decide. They must match exactly, including case and the two trailing
    // zero bytes. A shorter file, a missing path or a folder is no theme file.
    for (const auto& c : cases) {
        WriteFile(dir / "m.sui", c.bytes);
        EXPECT_EQ(IsSUIThemeFile(dir / "m.sui"), c.magic) << c.bytes;
    }
    EXPECT_FALSE(IsSUIThemeFile(dir / "absent.sui"));
    EXPECT_FALSE(IsSUIThemeFile(dir.path())); // a folder
}

TEST(ThemeFile, WriterThatCannotEmbedLeavesTargetAlone)
{
    TempDir dir;
    WriteFile(dir / "old.sui", "previous");
    TsuiThemeFileWriter writer(dir / "old.sui");
    writer.AddFile("ButtonImage", dir / "missing.bmp");
    // An embedded file that cannot be opened makes Save throw, and the existing target keeps its
    // old bytes.
    EXPECT_THROW(writer.Save(), rtl::EFOpenError);
    EXPECT_EQ(ReadFile(dir / "old.sui"), "previous");
    // A destructor that cannot save says nothing.
    EXPECT_NO_THROW({ TsuiThemeFileWriter lost(dir / "no/such/folder.sui"); });
}

// Damaged and hostile files: each is refused with the one message, and a reader that held a theme
// keeps it.
TEST(ThemeFile, DamagedFilesAreRefusedWhole)
{
    // An integer record at 24 with data at 101 and its next record at 105, so termAt is where a
    // terminator would follow.
    const std::string valueRecord = Record("A", 1, 24 + 77, 4, 24 + 77 + 4) + std::string("\1\0\0\0", 4);
    const int32_t termAt = 24 + 77 + 4;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "short header", Header().substr(0, 20) },
        { "no record", Header() },
        { "header size 25", Header(25) + Terminator() },
        { "first record inside the header", Header(24, 10) + Terminator() },
        { "first record past the end", Header(24, 5000) + Terminator() },
        { "record cut short", Header() + Terminator().substr(0, 76) },
        { "no terminator", Header() + valueRecord },
        { "next offset backwards",
            Header() + Record("A", 1, 101, 4, 105) + std::string("\1\0\0\0", 4) + Record("B", 1, 182, 4, 24)
                + std::string("\1\0\0\0", 4) + Terminator() },
        { "next offset to itself",
            Header() + Record("A", 1, 101, 4, 24) + std::string("\1\0\0\0", 4) + Terminator() },
        { "next offset past the end",
            Header() + Record("A", 1, 101, 4, 1 << 20) + std::string("\1\0\0\0", 4) },
        { "data past the end", Header() + Record("A", 3, 101, 1000, termAt) + "abcd" + Terminator() },
        { "data size 2^31", Header() + Record("A", 0, 101, INT32_MIN, termAt) + "abcd" + Terminator() },
        { "data size 2^31 - 1", Header() + Record("A", 0, 101, INT32_MAX, termAt) + "abcd" + Terminator() },
        { "data inside its own record", Header() + Record("A", 3, 30, 4, termAt) + "abcd" + Terminator() },
        { "integer of 2 bytes",
            Header() + Record("A", 1, 101, 2, 103) + std::string("\1\0", 2) + Terminator() },
        { "boolean of 4 bytes",
            Header() + Record("A", 2, 101, 4, termAt) + std::string("\1\0\0\0", 4) + Terminator() },
    };
    // Each case starts from a reader holding "Kept", to show that a refused load changes nothing.
    TempDir dir;
    {
        TsuiThemeFileWriter writer(dir / "good.sui");
        writer.AddInteger("Kept", 5);
    }
    for (const auto& c : cases) {
        WriteFile(dir / "bad.sui", c.bytes);
        // A fresh reader for each case, so one case's outcome cannot carry into the next.
        TsuiThemeFileReader reader(dir / "good.sui");
        try {
            reader.Load(dir / "bad.sui");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid skin file for ZEDUzov!") << c.what;
        }
        EXPECT_EQ(reader.GetInteger("Kept"), 5) << c.what;
        // The count of 1 shows nothing from the refused file was added.
        EXPECT_EQ(reader.IntegerCount(), 1) << c.what;
    }
}

TEST(ThemeFile, EntryCountIsCapped)
{
    std::string many = Header();
    // Every record is valid, a boolean of one byte in 78 bytes. The file is refused only because
    // its entry count is above the reader's cap.
    for (int i = 0; i < 100000; ++i) {
        const auto at = static_cast<int32_t>(many.size());
        many += Record("K", 2, at + 77, 1, at + 78) + "\1";
    }
    many += Terminator();
    TsuiThemeFileReader reader;
    try {
        reader.LoadFromBytes(std::span(reinterpret_cast<const uint8_t*>(many.data()), many.size()));
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid skin file for ZEDUzov!");
    }
    // Nothing read before the cap was reached is kept.
    EXPECT_EQ(reader.BoolCount(), 0);
}

TEST(ThemeFile, UnknownEntryKindsAreSkipped)
{
    const std::string bytes
        = Header() + Record("X", 9, 101, 2, 103) + "zz" + Record("B", 2, 180, 1, 181) + "\1" + Terminator();
    TsuiThemeFileReader reader;
    reader.LoadFromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(reader.GetBool("b"));
    // The unknown kind is skipped without error, and its bytes add no entry to any list.
    EXPECT_EQ(reader.FileCount() + reader.StrCount() + reader.IntegerCount(), 0);
}
