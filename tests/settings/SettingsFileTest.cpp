#include "settings/SettingsFile.h"

#include "platform/io/XmlDocument.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "settings/CsvLine.h"
#include "settings/Group.h"
#include "settings/Settings.h"
#include "tests/settings/DefinitionFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace settings {
namespace {

using settingstest::TBoundStore;
using settingstest::TDefinition;
using settingstest::TRecordedMessages;

std::string TempPath(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tav-settings-file-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

const char* const kDefinition
    = "<group name=\"Unit\" description=\"d\">"
      "<setting name=\"Speed\" value_type=\"int\" register=\"1\" type=\"holding_register\" min=\"0\" "
      "max=\"100\" default=\"5\" value_text=\"%\"/>"
      "<setting name=\"Mode, main\" value_type=\"drop_down\" register=\"2\" type=\"holding_register\">"
      "<ddvalue name=\"Off\" value=\"0\" default=\"true\"/><ddvalue name=\"On &quot;1&quot;\" "
      "value=\"1\"/></setting>"
      "<setting name=\"Address\" value_type=\"4PartID\" register=\"3\" type=\"holding_register\" min=\"0\" "
      "max=\"255\" default=\"3232235777\" value_text=\"(IP)\"/>"
      "<setting name=\"Start\" value_type=\"time\" register=\"5\" type=\"holding_register\" "
      "default_hrs=\"7\" default_mins=\"30\" value_text=\"hh:mm\"/>"
      "<setting name=\"Since\" value_type=\"date\" register=\"7\" type=\"holding_register\"/>"
      "<setting name=\"Fan\" value_type=\"checkbox\" register=\"9\" type=\"holding_register\" bitmask=\"48\" "
      "default=\"unchecked\"/>"
      "<setting name=\"Frost\" value_type=\"checkbox\" register=\"10\" type=\"holding_register\" "
      "default=\"checked\" unchecked_value=\"2\" checked_value=\"5\"/>"
      "</group>";

// The values of every setting, as the CSV shows them.
std::vector<std::string> Values(TSettings& s)
{
    rtl::TStringList list;
    for (int g = 0; g < s.GetGroupCount(); ++g)
        s.GetGroup(g).AddCsvLines(list);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

class SettingsFile : public ::testing::Test {
protected:
    SettingsFile()
    {
        def.Settings().RequestAllRegisters();
        const std::vector<uint16_t> words { 42, 1, 0x0114, 0xC0A8, 9, 15, 12, 24, 0x0730, 2 };
        bound.Store().SetHoldingRegisters(2, words);
        def.Group(0).RereadAll();
    }

    TBoundStore bound { 0 };
    TRecordedMessages messages;
    TDefinition def { kDefinition, 0 };
};

TEST_F(SettingsFile, SavedAndLoadedBackEveryValueReturns)
{
    const std::vector<std::string> before = Values(def.Settings());
    EXPECT_EQ(before,
        (std::vector<std::string> { "Speed,42 %", "\"Mode, main\",\"On \"\"1\"\"\"",
            "Address,3232235796 (IP)", "Start,9 hh:mm", "Start,15 hh:mm", "Since,December", "Since,24",
            "Fan,Enabled", "Frost,Disabled" }));
    const std::string path = TempPath("roundtrip.ruv");
    def.Settings().SaveToFile(path);
    const std::string xml = ReadText(path);
    EXPECT_NE(xml.find("\n    <group name=\"Unit\""), std::string::npos) << "indented by two blanks per level";
    EXPECT_NE(xml.find("Address=\"3232235796\""), std::string::npos);
    EXPECT_NE(xml.find("Month=\"11\" Day=\"23\""), std::string::npos);

    def.Settings().RestoreDefaults();
    EXPECT_NE(Values(def.Settings()), before);
    EXPECT_TRUE(def.Settings().LoadFromFile(path).empty());
    EXPECT_EQ(Values(def.Settings()), before);
    EXPECT_TRUE(messages.texts.empty());
    // The register image has the loaded values.
    std::vector<uint16_t> words(10);
    bound.Store().GetHoldingRegisters(2, words);
    EXPECT_EQ(words, (std::vector<uint16_t> { 42, 1, 0x0114, 0xC0A8, 9, 15, 12, 24, 0x0730, 2 }));
}

struct FileFault {
    const char* name;
    const char* from; // regex on the saved file
    const char* to;
    std::string message;
};

void PrintTo(const FileFault& f, std::ostream* os)
{
    *os << f.name;
}

// The refusal of a file that gives a setting a value it cannot take.
std::string CannotTake(const std::string& setting, const std::string& value)
{
    return "The settings file gives '" + setting + "' in group 'Unit' the value " + value
        + ", which it cannot take. Nothing was loaded.";
}

class SettingsFileFault : public SettingsFile, public ::testing::WithParamInterface<FileFault> { };

// A file that fails a check raises its message and changes no value.
TEST_P(SettingsFileFault, RefusedWholeWithItsMessage)
{
    const std::string path = TempPath(std::string(GetParam().name) + ".ruv");
    def.Settings().SaveToFile(path);
    WriteText(path, std::regex_replace(ReadText(path), std::regex(GetParam().from), GetParam().to));
    def.Settings().RestoreDefaults();
    const std::vector<std::string> before = Values(def.Settings());
    try {
        def.Settings().LoadFromFile(path);
        FAIL() << "loaded";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
    }
    EXPECT_EQ(Values(def.Settings()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFileFault,
    testing::Values(FileFault { "root", "(</?)settings>", "$1ruv>",
                        "Could not find root node 'settings' in XML document" },
        FileFault { "no_device", "(</?)device\\b", "$1unit", "Could not find node 'device' in XML document" },
        FileFault { "name", "name=\"D\"", "name=\"E\"",
            "Device name is not ' D.'\nThis settings file has been created for a different type of device." },
        FileFault { "id", "device_id=\"1\"", "device_id=\"2\"", "Device id is not ' 1'" },
        FileFault { "group", "<group name=\"Unit\" ID=\"\\d+\"", "<group name=\"Other\" ID=\"-5\"",
            "Could not find settings group 'Unit' in the XML document" },
        // A value that is no number, for every kind and every attribute a kind keeps its value in.
        // A bad value late in the file: the values before it are not taken either.
        FileFault { "day_no_number", "Day=\"\\d+\"", "Day=\"x\"", CannotTake("Since", "x") },
        FileFault { "month_no_number", "Month=\"\\d+\"", "Month=\"Dec\"", CannotTake("Since", "Dec") },
        FileFault { "int_beyond_32_bits", "value=\"42\"", "value=\"99999999999999999999\"",
            CannotTake("Speed", "99999999999999999999") },
        FileFault { "drop_down_text", "(name=\"Mode, main\" ID=\"\\d+\") value=\"1\"", "$1 value=\"On\"",
            CannotTake("Mode, main", "On") },
        FileFault { "check_box_text", "(name=\"Frost\" ID=\"\\d+\") value=\"0\"", "$1 value=\"yes\"",
            CannotTake("Frost", "yes") },
        FileFault { "address_beyond_32_bits", "Address=\"\\d+\"", "Address=\"4294967296\"",
            CannotTake("Address", "4294967296") },
        FileFault { "address_negative", "Address=\"\\d+\"", "Address=\"-1\"", CannotTake("Address", "-1") },
        // A time is named by both its parts, as the file gives them.
        FileFault { "hour_no_number", "Hour=\"9\"", "Hour=\"nine\"", CannotTake("Start", "nine:15") },
        FileFault { "minute_no_number", "Minute=\"15\"", "Minute=\"1.5\"", CannotTake("Start", "9:1.5") },
        // A value the setting cannot take: beyond its range (70000 would also not fit its register),
        // no time of day, or no month or day of the lists.
        FileFault { "beyond_max", "value=\"42\"", "value=\"70000\"", CannotTake("Speed", "70000") },
        FileFault { "beyond_range", "value=\"42\"", "value=\"101\"", CannotTake("Speed", "101") },
        FileFault { "hour", "Hour=\"9\"", "Hour=\"25\"", CannotTake("Start", "25:15") },
        FileFault { "month", "Month=\"\\d+\"", "Month=\"12\"", CannotTake("Since", "12") },
        FileFault { "day", "Day=\"\\d+\"", "Day=\"-1\"", CannotTake("Since", "-1") },
        // The choice kinds have ranges of their own: a drop-down's list, a check box's bits or its
        // two states.
        FileFault { "not_listed", "(name=\"Mode, main\" ID=\"\\d+\") value=\"1\"", "$1 value=\"2\"",
            CannotTake("Mode, main", "2") },
        FileFault { "beyond_mask", "(name=\"Fan\" ID=\"\\d+\") value=\"48\"", "$1 value=\"80\"",
            CannotTake("Fan", "80") },
        FileFault { "neither_state", "(name=\"Frost\" ID=\"\\d+\") value=\"0\"", "$1 value=\"5\"",
            CannotTake("Frost", "5") }),
    [](const testing::TestParamInfo<FileFault>& info) { return info.param.name; });

TEST_F(SettingsFile, TwoDevicesReadTheLast)
{
    const std::string path = TempPath("two.ruv");
    def.Settings().SaveToFile(path);
    std::string xml = ReadText(path);
    const auto start = xml.find("  <device");
    const auto end = xml.find("</device>") + 9;
    std::string first = std::regex_replace(xml.substr(start, end - start), std::regex("value=\"42\""), "value=\"7\"");
    xml.insert(start, first + "\n");
    WriteText(path, xml);
    def.Settings().RestoreDefaults();
    def.Settings().LoadFromFile(path);
    EXPECT_EQ(Values(def.Settings())[0], "Speed,42 %") << "the last device element counts";
}

// The same definition on another port has other group and setting IDs, and a unit on a COM line
// puts its port's name before the group names: the groups are found by their names without it.
TEST_F(SettingsFile, AFileSavedOnOnePortLoadsOnAnother)
{
    def.Settings().PrefixGroupNames("COM0");
    const std::string path = TempPath("port0.ruv");
    def.Settings().SaveToFile(path);
    ASSERT_NE(ReadText(path).find("name=\"COM0 Unit\""), std::string::npos);
    TBoundStore bound1(1);
    for (const char* prefix : { "COM1", "" }) {
        TDefinition port1(kDefinition, 1);
        port1.Settings().RequestAllRegisters();
        port1.Settings().PrefixGroupNames(prefix);
        EXPECT_TRUE(port1.Settings().LoadFromFile(path).empty()) << prefix;
        EXPECT_EQ(Values(port1.Settings()), Values(def.Settings())) << prefix;
    }
    EXPECT_TRUE(messages.texts.empty());
}

// A file that lacks the element of one of two groups of a name is refused, whether its groups are
// found by ID (saved on this port) or by name (saved on another): the namesake's element does not
// stand in for the one it lacks.
TEST_F(SettingsFile, AGroupTheFileLacksIsRefusedAndNoNamesakeStandsInForIt)
{
    const std::string zone
        = "<group name=\"Zone\" description=\"d\"><setting name=\"Speed\" value_type=\"int\" "
          "register=\"20\" type=\"holding_register\" min=\"0\" max=\"100\" "
          "default=\"5\" value_text=\"%\"/></group>";
    TBoundStore bound1(1);
    TDefinition port0(zone + zone, 0);
    TDefinition port1(zone + zone, 1);
    // The file as port 0 saves it, less the first zone's element; the second zone's value differs.
    const std::string path = TempPath("lacking.ruv");
    WriteText(path,
        "<?xml version=\"1.0\"?><settings><device name=\"D\" device_id=\"1\"><group name=\"COM0 Zone\" ID=\""
            + std::to_string(port0.Group(1).GetGroupId()) + "\"><setting name=\"Speed\" ID=\""
            + std::to_string(port0.Setting(1, 0).GetSequenceId())
            + "\" value=\"33\" register=\"20\"/></group></device></settings>");
    for (const TDefinition* unit : { &port0, &port1 }) {
        unit->Settings().RequestAllRegisters();
        const std::vector<std::string> before = Values(unit->Settings());
        try {
            unit->Settings().LoadFromFile(path);
            ADD_FAILURE() << "loaded on port " << unit->Settings().GetPortIndex();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Could not find settings group 'Zone' in the XML document");
        }
        EXPECT_EQ(Values(unit->Settings()), before);
    }
}

// A file saved before the definition gained a setting: every value still lands in its own setting;
// the new setting keeps its value and is reported, as is a value that no setting takes any more.
TEST_F(SettingsFile, ValuesFollowTheirNamesWhenTheDefinitionMoved)
{
    TBoundStore bound1(1);
    TDefinition edited("<group name=\"Unit\" description=\"d\">"
                       "<setting name=\"New\" value_type=\"int\" register=\"0\" type=\"holding_register\" min=\"0\" max=\"100\" default=\"3\" value_text=\"s\"/>"
                       "<setting name=\"Speed\" value_type=\"int\" register=\"1\" type=\"holding_register\" min=\"0\" max=\"100\" default=\"5\" value_text=\"%\"/>"
                       "<setting name=\"Address\" value_type=\"4PartID\" register=\"3\" type=\"holding_register\" min=\"0\" max=\"255\" default=\"3232235777\" value_text=\"(IP)\"/>"
                       "</group>",
        1);
    edited.Settings().RequestAllRegisters();
    edited.Setting(0, 0).SetValue(3);
    // The file as the old definition wrote it: "Gone" took the ID that "New" has now.
    const int group = edited.Group(0).GetGroupId();
    const int first = edited.Setting(0, 0).GetSequenceId();
    const std::string path = TempPath("moved.ruv");
    WriteText(path,
        "<?xml version=\"1.0\"?><settings><device name=\"D\" device_id=\"1\"><group name=\"Unit\" ID=\""
            + std::to_string(group) + "\">" + "<setting name=\"Gone\" ID=\"" + std::to_string(first)
            + "\" value=\"9\" register=\"8\"/>" + "<setting name=\"Speed\" ID=\"" + std::to_string(first + 5)
            + "\" value=\"61\" register=\"1\"/>" + "<setting name=\"Address\" ID=\"" + std::to_string(first + 1)
            + "\" value=\"0\" register=\"3\" Address=\"16909060\"/></group></device></settings>");
    const std::vector<std::string> report = edited.Settings().LoadFromFile(path);
    EXPECT_EQ(edited.Setting(0, 0).GetValue(), 3) << "nothing is loaded into the wrong setting";
    EXPECT_EQ(edited.Setting(0, 1).GetValue(), 61);
    EXPECT_EQ(Values(edited.Settings())[2], "Address,16909060 (IP)");
    EXPECT_EQ(report,
        (std::vector<std::string> { "Could not find a value for setting 'New' in the XML document",
            "The value of 'Gone' in group 'Unit' matches no setting and was not loaded" }));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("'Gone'"), std::string::npos);
}

TEST_F(SettingsFile, CsvQuotesFieldsAndEndsLinesWithCrLf)
{
    EXPECT_EQ(CsvLine("a", "b"), "a,b");
    EXPECT_EQ(CsvLine("a,b", "say \"x\""), "\"a,b\",\"say \"\"x\"\"\"");
    const std::string path = TempPath("values.csv");
    def.Settings().ExportCsv(path);
    EXPECT_EQ(ReadText(path),
        "Setting Name,Value\r\nSpeed,42 %\r\n\"Mode, main\",\"On \"\"1\"\"\"\r\nAddress,3232235796 (IP)\r\n"
        "Start,9 hh:mm\r\nStart,15 hh:mm\r\nSince,December\r\nSince,24\r\nFan,Enabled\r\nFrost,Disabled\r\n");

    TDefinition empty("", 0);
    empty.Settings().ExportCsv(path);
    EXPECT_EQ(ReadText(path), "Setting Name,Value\r\n");
    empty.Settings().SaveToFile(path);
    const std::string xml = ReadText(path);
    EXPECT_NE(xml.find("<device name=\"D\" device_id=\"1\""), std::string::npos);
    EXPECT_EQ(xml.find("<group"), std::string::npos);
}

} // namespace
} // namespace settings
