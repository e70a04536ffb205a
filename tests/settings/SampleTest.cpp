// The sample definition against a simulated unit that serves its register map: every setting
// registers its registers, the store reads them from the unit, and the settings take the values
// the map describes.

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/StringList.h"
#include "settings/Devices.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDown.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace settings {
namespace {

std::string SourcePath(const std::string& relative)
{
    return std::string(TAV_SOURCE_DIR) + "/" + relative;
}

class SampleUnit : public ::testing::Test {
protected:
    // Texts here are written with a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    void SetUp() override
    {
        for (int port = 0; port < kPortCount; ++port)
            devices.LoadFromFile(SourcePath("resources/Devices.xml"), port);
        BindRegisterStore(0, &store);
        handler.SetConnectionType(1);
        ASSERT_EQ(master.SetTimeout(200), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
        store.SetProtocol(&master);
    }
    void TearDown() override
    {
        store.SetProtocol(nullptr);
        BindRegisterStore(0, nullptr);
    }

    // What connecting does: the settings register, the store reads the whole image.
    TSettings& ReadDevice(int deviceId) { return Connect(devices.FindDevice(deviceId, 0).GetSettings()); }
    TSettings& Connect(TSettings& s)
    {
        store.Reset();
        s.RequestAllRegisters();
        ReadAgain(s);
        return s;
    }
    // A read of the whole image, and the settings take it (as a page shown again does).
    void ReadAgain(TSettings& s)
    {
        store.StartRead();
        store.ReadAll(nullptr);
        EXPECT_TRUE(store.IsReadComplete());
        EXPECT_FALSE(store.HasFailed());
        s.ReloadFromStore();
    }

    // Every setting's CSV text by name (the first group that has the name).
    static std::map<std::string, std::string> Csv(TSettings& s)
    {
        rtl::TStringList list;
        for (int g = 0; g < s.GetGroupCount(); ++g)
            s.GetGroup(g).AddCsvLines(list);
        std::map<std::string, std::string> byName;
        for (int i = 0; i < list.Count(); ++i) {
            const std::string& line = list[i];
            const auto comma = line.find(',');
            byName.emplace(line.substr(0, comma), line.substr(comma + 1));
        }
        return byName;
    }

    TDevices devices;
    testsupport::UnitSimulator unit { testsupport::RegisterMap::LoadFile(SourcePath("tests/support/data/AV400.map")) };
    devicelink::MbusRtuMasterProtocol master;
    devicelink::TModbusHandler handler;
    devicelink::TRegisterDataStore store { handler };
};

TEST_F(SampleUnit, SettingsTakeTheValuesOfTheUnitsImage)
{
    TSettings& s = ReadDevice(41);
    ASSERT_EQ(s.GetGroupCount(), 1 + 250 + 1);
    EXPECT_EQ(s.GetGroup(0).GetName(), "Unit");
    EXPECT_EQ(s.GetGroup(251).GetName(), "Nodes");
    EXPECT_EQ(s.GetCurrentUnits(), "m/sec");

    const auto csv = Csv(s);
    const std::map<std::string, std::string> expected {
        { "Airflow Setpoint", "2.50 m/sec" },
        { "Airflow Low Limit", "0.50 m/sec" },
        { "Duct Pressure Setpoint", "50 Pa" },
        { "Supply Temp Offset", "1 \u00b0C" },
        { "Fan Speed Limit", "85 %" },
        { "Fan Mode", "Medium" },
        { "Louvre Position", "Half" },
        { "Control Mode", "Cooling" },
        { "Relay 2 Function", "Fan Run" },
        { "Frost Protection", "Enabled" },
        { "Service Password", "2580" },
        { "Network Address", "3232235796 (IP)" },
        { "Commissioning Date", "March" },
        { "Remote Enable", "Enabled" },
        { "Occupied Start", "7 hh:mm" },
        { "Deadband", "10 x0.1 \u00b0C" },
        { "Alarm Delay", "300 s" },
        { "Run Hours", "12345 hrs" },
        { "Status Flags", "Fan Running - Filter OK - Heat and Cool - " },
        { "Filter Status", "Change Soon" },
        { "Device Type", "41 " },
        { "Supply Temperature", "18 \u00b0C" },
        { "Node Count", "3 nodes" },
        { "Node Gateway", "3232235777 (IP)" },
    };
    for (const auto& [name, text] : expected) {
        ASSERT_TRUE(csv.count(name)) << name;
        EXPECT_EQ(csv.at(name), text) << name;
    }

    // The terminal-unit copies read their own registers: unit 8 has a drive fault, unit 6 is
    // off line, the copies of controller 2 start at group index 50.
    auto drive = [&](int copy) { return dynamic_cast<TSettingDropDown&>(s.GetGroup(1 + copy).GetSetting(1)).ShownText(); };
    EXPECT_EQ(drive(0), "Running");
    EXPECT_EQ(drive(7), "Fault");
    EXPECT_EQ(drive(50), "Running");
    EXPECT_EQ(drive(12), "Off");
    EXPECT_EQ(s.GetGroup(1 + 5).GetSetting(5).GetValue(), 0); // comms status of unit 6
    EXPECT_EQ(s.GetGroup(1 + 4).GetSetting(5).GetValue(), 1);
    EXPECT_TRUE(s.GetGroup(1 + 11).IsDeviceEnabled());
    EXPECT_FALSE(s.GetGroup(1 + 12).IsDeviceEnabled());
    EXPECT_TRUE(s.GetGroup(1 + 57).IsDeviceEnabled());
    EXPECT_FALSE(s.GetGroup(1 + 58).IsDeviceEnabled());

    const auto& address = dynamic_cast<const TSetting4PartID&>(s.FindSettingByName("Network Address"));
    EXPECT_EQ(address.GetPart(0), 192);
    EXPECT_EQ(address.GetPart(3), 20);
    const auto& date = dynamic_cast<const TSettingDate&>(s.FindSettingByName("Commissioning Date"));
    EXPECT_EQ(date.GetMonth(), 2);
    EXPECT_EQ(date.GetDay(), 14);
    const auto& purge = dynamic_cast<const TSettingTime&>(s.FindSettingByName("Night Purge"));
    EXPECT_FALSE(purge.IsTimeEnabled());
}

// Storing every value it read back into the image changes no word of it.
TEST_F(SampleUnit, StoringEveryValueReadChangesNoWord)
{
    TSettings& s = ReadDevice(41);
    std::vector<uint16_t> before(2000), after(2000);
    auto snapshot = [&](std::vector<uint16_t>& words) {
        for (int r = 1; r <= 2000; ++r) {
            std::vector<uint16_t> one(1);
            try {
                store.GetHoldingRegisters(r, one);
            } catch (const std::out_of_range&) {
                one[0] = 0xDEAD;
            }
            words[static_cast<std::size_t>(r - 1)] = one[0];
        }
    };
    snapshot(before);
    for (int g = 0; g < s.GetGroupCount(); ++g) {
        TGroup& group = s.GetGroup(g);
        for (int i = 0; i < group.GetSettingCount(); ++i)
            group.GetSetting(i).WriteValue();
    }
    snapshot(after);
    for (std::size_t r = 0; r < before.size(); ++r)
        ASSERT_EQ(after[r], before[r]) << "register " << r + 1;
}

// The whole sample device saved, its defaults restored, and the file loaded back: every value
// returns, and the CSV export is the reviewed text of tests/settings/data/AV400.csv.
TEST_F(SampleUnit, SettingsFileRoundTripAndCsvOfTheWholeDevice)
{
    TSettings& s = ReadDevice(41);
    const std::string dir = ::testing::TempDir();
    const std::string ruv = dir + "/sample.ruv";
    const std::string csv = dir + "/sample.csv";
    s.ExportCsv(csv);
    std::ifstream expected(SourcePath("tests/settings/data/AV400.csv"), std::ios::binary);
    std::ifstream actual(csv, std::ios::binary);
    const std::string expectedText { std::istreambuf_iterator<char>(expected), std::istreambuf_iterator<char>() };
    const std::string actualText { std::istreambuf_iterator<char>(actual), std::istreambuf_iterator<char>() };
    EXPECT_EQ(actualText, expectedText) << "written to " << csv;

    s.SaveToFile(ruv);
    s.RestoreDefaults();
    const auto restored = Csv(s);
    EXPECT_TRUE(s.LoadFromFile(ruv).empty());
    s.ExportCsv(csv);
    std::ifstream again(csv, std::ios::binary);
    EXPECT_EQ((std::string { std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>() }), expectedText);
    EXPECT_NE(restored, Csv(s));
}

TEST_F(SampleUnit, UnitsSelectorChangesTheDisplayUnitOnly)
{
    TSettings& s = ReadDevice(41);
    auto& units = dynamic_cast<TSettingDropDown&>(s.FindSettingByName("Display Units"));
    auto& airflow = dynamic_cast<TSettingUnits&>(s.FindSettingByName("Airflow Setpoint"));
    EXPECT_TRUE(units.Choose(1));
    EXPECT_EQ(s.GetCurrentUnits(), "ft/min");
    EXPECT_EQ(airflow.FormatUnitsValue(true), "490 ft/min");
    std::vector<uint16_t> word(1);
    store.GetHoldingRegisters(1, word);
    EXPECT_EQ(word[0], 0) << "the selector's own value is not stored";
}

// The units selector and the airflow rows name one unit after every read: the unit's own word
// decides until a unit is chosen in the program (picked, loaded from a settings file or restored
// as the default); the chosen one then holds, whatever the reads that follow bring.
TEST_F(SampleUnit, TheUnitsSelectorAndTheRowsNameOneUnitAfterEveryRead)
{
    const std::string ruv = ::testing::TempDir() + "/ftmin.ruv";
    {
        TSettings& s = ReadDevice(41);
        ASSERT_TRUE(dynamic_cast<TSettingDropDown&>(s.FindSettingByName("Display Units")).Choose(1));
        s.SaveToFile(ruv);
    }
    struct Case {
        const char* how;
        uint16_t word; // the unit's Display Units register: 0 m/sec, 1 ft/min
        std::function<void(TSettings&, TSettingDropDown&)> choose;
        const char* chosen;
    };
    const Case cases[] = {
        { "picked", 0, [](TSettings&, TSettingDropDown& units) { EXPECT_TRUE(units.Choose(1)); }, "ft/min" },
        { "loaded from a file", 0, [&](TSettings& s, TSettingDropDown&) { s.LoadFromFile(ruv); }, "ft/min" },
        { "restored as the default", 1, [](TSettings& s, TSettingDropDown&) { s.RestoreDefaults(); }, "m/sec" },
    };
    const auto named = [](TSettings& s) {
        const auto csv = Csv(s);
        const std::string unit = csv.at("Display Units");
        const std::string airflow = csv.at("Airflow Setpoint");
        EXPECT_EQ(unit, s.GetCurrentUnits());
        EXPECT_EQ(airflow.substr(airflow.find(' ') + 1), unit) << airflow;
        return unit;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        unit.SetRegister(0, c.word);
        TDevices fresh; // nothing chosen yet
        fresh.LoadFromFile(SourcePath("resources/Devices.xml"), 0);
        TSettings& s = Connect(fresh.FindDevice(41, 0).GetSettings());
        auto& units = dynamic_cast<TSettingDropDown&>(s.FindSettingByName("Display Units"));
        EXPECT_EQ(named(s), c.word == 1 ? "ft/min" : "m/sec") << "the unit's word decides before a choice";
        c.choose(s, units);
        EXPECT_EQ(named(s), c.chosen);
        ReadAgain(s);
        EXPECT_EQ(named(s), c.chosen) << "after a read";
        Connect(s);
        EXPECT_EQ(named(s), c.chosen) << "after connecting again";
        std::vector<uint16_t> word(1);
        store.GetHoldingRegisters(1, word);
        EXPECT_EQ(word[0], c.word) << "the image keeps the unit's word";
    }
}

} // namespace
} // namespace settings
