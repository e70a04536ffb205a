/*
 * Tests the INI file classes: TMemIniFile keeps sections in memory and writes them only on
 * UpdateFile or SaveToStream, while TIniFile writes each change straight to its file. Section and
 * key names match without regard to case, non-ASCII letters included, and sections keep the order
 * in which they were first written.
 */
#include "platform/rtl/IniFiles.h"
#include "TempDir.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Returns a file's whole content as raw bytes, so line endings can be compared exactly.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(IniFiles, MemIniFileRoundTripsThroughItsFile)
{
    TempDir dir;
    const std::string path = dir / "layout.ini";
    {
        rtl::TMemIniFile ini(path);
        ini.WriteString("F.M.Main", "Caption", "Tool bar = main");
        ini.WriteInteger("F.M.Main", "BarCount", 2);
        ini.WriteBool("F.M.Main", "ShowHint", true);
        ini.WriteInteger("F.M.Bar0", "Row", -3);
        ini.WriteString("Ünïcode", "Name", "Ωmega");
        EXPECT_FALSE(std::filesystem::exists(path)); // nothing reaches the disk before UpdateFile
        ini.UpdateFile();
    }
    // Lines end in CRLF, a blank line follows each section, true is stored as 1, and only the
    // first '=' separates key from value.
    EXPECT_EQ(ReadFile(path),
        "[F.M.Main]\r\nCaption=Tool bar = main\r\nBarCount=2\r\nShowHint=1\r\n\r\n"
        "[F.M.Bar0]\r\nRow=-3\r\n\r\n[Ünïcode]\r\nName=Ωmega\r\n\r\n");

    rtl::TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("f.m.main", "CAPTION", ""), "Tool bar = main");
    EXPECT_EQ(ini.ReadInteger("F.M.Main", "BarCount", 0), 2);
    EXPECT_TRUE(ini.ReadBool("F.M.Main", "ShowHint", false));
    EXPECT_EQ(ini.ReadInteger("F.M.Bar0", "Row", -1000), -3);
    EXPECT_EQ(ini.ReadString("ünïcode", "name", ""), "Ωmega");
    EXPECT_EQ(ini.ReadInteger("F.M.Main", "Caption", 7), 7); // not a number: the default
    EXPECT_EQ(ini.ReadInteger("F.M.Main", "Missing", -1), -1);
    EXPECT_TRUE(ini.ValueExists("F.M.Main", "BarCount"));
    EXPECT_FALSE(ini.SectionExists("F.M.Bar1"));

    rtl::TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list.CommaText(), "F.M.Main,F.M.Bar0,Ünïcode");
    ini.ReadSection("F.M.Main", list);
    EXPECT_EQ(list.CommaText(), "Caption,BarCount,ShowHint");
    ini.ReadSectionValues("F.M.Bar0", list);
    EXPECT_EQ(list.CommaText(), "Row=-3");
    // Erasing a section and deleting a key also match names without regard to case.
    ini.EraseSection("f.m.bar0");
    ini.DeleteKey("F.M.Main", "showhint");
    ini.ReadSections(list);
    EXPECT_EQ(list.CommaText(), "F.M.Main,Ünïcode");
    EXPECT_FALSE(ini.ValueExists("F.M.Main", "ShowHint"));
}

TEST(IniFiles, ReadingIsLenientAboutLayout)
{
    // The text mixes LF endings, a comment line, a key before any section, blanks round names and
    // values, hex numbers written with 0x and $, a key with no '=' and a second header for the
    // same section, which adds to the first.
    rtl::TStringStream text(
        "\xEF\xBB\xBF; comment\r\nstray=before any section\n"
        "  [ Spaced ]  \n  key = value with = sign  \nflag=0x10\nhex=$1F\nbare\n[Spaced]\nmore=1\n");
    rtl::TMemIniFile ini("");
    ini.LoadFromStream(text);
    EXPECT_EQ(ini.ReadString(" Spaced ", "key", ""), "value with = sign");
    EXPECT_EQ(ini.ReadInteger(" Spaced ", "flag", 0), 16);
    EXPECT_EQ(ini.ReadInteger(" Spaced ", "hex", 0), 31);
    EXPECT_TRUE(ini.ValueExists(" Spaced ", "bare"));
    EXPECT_EQ(ini.ReadString("spaced", "more", ""), "1"); // blanks round a name do not count
    EXPECT_TRUE(ini.SectionExists("Spaced"));
    rtl::TStringList sections;
    ini.ReadSections(sections);
    // The key before any section adds no section of its own.
    EXPECT_EQ(sections.Count(), 1);
}

TEST(IniFiles, StreamsHoldExactlyTheIniText)
{
    rtl::TMemIniFile ini("");
    ini.WriteInteger("P.Main", "BarCount", 0);
    rtl::TStringStream stream("prefix:");
    stream.Seek(0, rtl::TSeekOrigin::soEnd);
    // SaveToStream writes at the stream's position, after the 7-character prefix, and
    // LoadFromStream reads from position 7 onward.
    ini.SaveToStream(stream);
    EXPECT_EQ(stream.DataString(), "prefix:[P.Main]\r\nBarCount=0\r\n\r\n");
    stream.SetPosition(7);
    rtl::TMemIniFile back("");
    back.LoadFromStream(stream);
    EXPECT_EQ(back.ReadInteger("P.Main", "BarCount", -1), 0);
    ini.UpdateFile(); // no file name: nothing happens
}

TEST(IniFiles, IniFileWritesThroughAndRefusesLineBreaks)
{
    TempDir dir;
    const std::string path = dir / "settings.ini";
    rtl::TIniFile ini(path);
    ini.WriteInteger("S", "A", 1);
    // A fresh reader of the file already sees the value without any UpdateFile.
    EXPECT_EQ(rtl::TMemIniFile(path).ReadInteger("S", "A", 0), 1);
    ::chmod(path.c_str(), 0600);
    ini.WriteString("S", "B", "x");
    struct stat st { };
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // replacing the file keeps its permissions
    const std::string before = ReadFile(path);
    for (const char* bad : { "two\nlines", "cr\rhere" })
        EXPECT_THROW(ini.WriteString("S", "C", bad), rtl::EIniFileException);
    EXPECT_THROW(ini.WriteString("S", "a=b", "x"), rtl::EIniFileException);
    EXPECT_EQ(ReadFile(path), before);
    ini.DeleteKey("S", "A");
    EXPECT_FALSE(rtl::TMemIniFile(path).ValueExists("S", "A"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1); // no temporary left
}

TEST(IniFiles, AFileThatCannotBeWrittenRaisesAndKeepsTheOld)
{
    TempDir dir;
    const std::string path = dir / "sub/none.ini"; // the directory does not exist
    rtl::TMemIniFile ini(path);
    ini.WriteString("S", "A", "1");
    // When the file cannot be created the value in memory is kept, and a path naming a directory
    // fails as soon as the object is built.
    EXPECT_THROW(ini.UpdateFile(), rtl::EFCreateError);
    EXPECT_EQ(ini.ReadString("S", "A", ""), "1");
    std::filesystem::create_directory(dir / "dir.ini");
    EXPECT_THROW(rtl::TMemIniFile(dir / "dir.ini"), rtl::EFOpenError);
}

} // namespace
