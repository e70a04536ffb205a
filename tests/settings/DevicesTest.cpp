#include "settings/Devices.h"

#include "platform/io/XmlError.h"
#include "platform/rtl/Exceptions.h"
#include "settings/DefinitionIds.h"
#include "settings/Group.h"
#include "settings/Setting.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"
#include "tests/support/RegisterMap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <typeinfo>

namespace settings {
namespace {

std::string Fixture(const std::string& name)
{
    return std::string(TAV_SOURCE_DIR) + "/tests/settings/data/" + name;
}

std::string Sample()
{
    return std::string(TAV_SOURCE_DIR) + "/resources/Devices.xml";
}

struct FailureCase {
    const char* file;
    const char* message;
    int devicesLeft; // devices in the list after the failed load
    const char* firstName;
};

class DevicesLoadFailure : public testing::TestWithParam<FailureCase> { };

TEST_P(DevicesLoadFailure, RaisesItsMessageAndKeepsEarlierDevices)
{
    TDevices devices;
    try {
        devices.LoadFromFile(Fixture(GetParam().file), 0);
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        // The definition's own failures name the file after their message.
        const std::string path = Fixture(GetParam().file);
        const std::string expected = GetParam().devicesLeft == 0 ? std::string(GetParam().message)
                                                                 : GetParam().message + std::string("\nFile: ") + path;
        EXPECT_EQ(e.Message(), expected);
    }
    EXPECT_EQ(devices.GetCount(), GetParam().devicesLeft);
    if (GetParam().devicesLeft > 0) {
        EXPECT_EQ(devices.GetAt(0).GetName(), GetParam().firstName);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DevicesLoadFailure,
    testing::Values(FailureCase { "root_not_ruv.xml", "Could not find parent tag: ruv", 0, "" },
        // The failing device was appended before its load, as every device is.
        FailureCase { "missing_live_status_id.xml",
            "Could not find attribute \"live_status_id\" in XML node.", 2, "Good" },
        FailureCase { "missing_settings.xml", "Could not find a settings node with id 9", 2, "A" },
        FailureCase { "bad_number.xml", "'4x' is not a valid integer value", 1, "A" }),
    [](const testing::TestParamInfo<FailureCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// Start-up loads the file once per port and parses it once; a file changed in between is read anew.
TEST(Devices, AFileChangedBetweenLoadsIsParsedAgain)
{
    const std::string path = testing::TempDir() + "devices_changed-" + std::to_string(::getpid()) + ".xml";
    std::filesystem::copy_file(Sample(), path, std::filesystem::copy_options::overwrite_existing);
    TDevices devices;
    devices.LoadFromFile(path, 0);
    devices.LoadFromFile(path, 1);
    const int perPort = devices.GetCount() / 2;
    ASSERT_GT(perPort, 0);
    EXPECT_EQ(devices.FindDevice(devices.GetAt(0).GetDeviceId(), 1).GetName(), devices.GetAt(0).GetName());
    std::filesystem::copy_file(
        Fixture("root_not_ruv.xml"), path, std::filesystem::copy_options::overwrite_existing);
    try {
        devices.LoadFromFile(path, 2);
        FAIL() << "the changed file was not read";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Could not find parent tag: ruv");
    }
    std::filesystem::remove(path);
}

TEST(Devices, MissingFileIsReportedByPath)
{
    TDevices devices;
    const std::string path = Fixture("no_such_file.xml");
    try {
        devices.LoadFromFile(path, 0);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Could not find XML document : " + path);
    }
}

TEST(Devices, MalformedFileNamesFileLineAndColumn)
{
    TDevices devices;
    const std::string path = Fixture("malformed.xml");
    try {
        devices.LoadFromFile(path, 0);
        FAIL();
    } catch (const io::EDOMParseError& e) {
        EXPECT_EQ(e.Source(), path);
        EXPECT_EQ(e.Line(), 5);
        EXPECT_EQ(e.Column(), 3);
        EXPECT_NE(e.Message().find(path), std::string::npos);
    }
    EXPECT_EQ(devices.GetCount(), 0);
}

TEST(Devices, DuplicateSettingsIdUsesTheFirstElement)
{
    TDevices devices;
    devices.LoadFromFile(Fixture("duplicate_settings_id.xml"), 1);
    ASSERT_EQ(devices.GetCount(), 1);
    const io::IXMLNode definition = devices.GetAt(0).GetSettings().GetDefinitionNode();
    ASSERT_TRUE(definition);
    EXPECT_EQ(FindChildNode(definition, "group").GetAttribute("name"), "first");
}

TEST(Devices, CommentsTextAndOtherNodesAreSkipped)
{
    TDevices devices;
    devices.LoadFromFile(Fixture("comments_and_text.xml"), 2);
    ASSERT_EQ(devices.GetCount(), 2);
    const TDevice& a = devices.GetAt(0);
    const TDevice& b = devices.GetAt(1);
    EXPECT_EQ(a.GetName(), "A");
    EXPECT_EQ(b.GetName(), "B");
    EXPECT_EQ(FindChildNode(a.GetSettings().GetDefinitionNode(), "group").GetAttribute("name"), "g2");
    EXPECT_EQ(FindChildNode(b.GetSettings().GetDefinitionNode(), "group").GetAttribute("name"), "g1");
    EXPECT_EQ(a.GetSettings().GetPortIndex(), 2);
}

TEST(Devices, SampleLoadedForEachPortGivesEveryTypeOncePerPort)
{
    TDevices devices;
    for (int port = 0; port < 3; ++port)
        devices.LoadFromFile(Sample(), port);

    const int ids[] = { 41, 42, 57 };
    ASSERT_EQ(devices.GetCount(), 9);
    for (int i = 0; i < devices.GetCount(); ++i) {
        const TDevice& device = devices.GetAt(i);
        EXPECT_EQ(device.GetPortIndex(), i / 3);
        EXPECT_EQ(device.GetDeviceId(), ids[i % 3]);
        EXPECT_EQ(device.GetSettings().GetPortIndex(), i / 3);
        EXPECT_EQ(&device.GetSettings().GetOwner(), &device);
        EXPECT_FALSE(device.IsConnected());
    }
    EXPECT_EQ(devices.GetAt(0).GetName(), "Tavrinox AV400");
    EXPECT_THROW(devices.GetAt(9), std::out_of_range);
    EXPECT_THROW(devices.GetAt(-1), std::out_of_range);

    std::set<const TDevice*> seen;
    for (int port = 0; port < 3; ++port) {
        const TDevice& device = devices.FindDevice(42, port);
        EXPECT_EQ(device.GetPortIndex(), port);
        EXPECT_EQ(device.GetName(), "Tavrinox AV400 Plus");
        seen.insert(&device);
    }
    EXPECT_EQ(seen.size(), 3u);

    // The two air-volume types share one settings element; the zone controller has its own.
    const TDevice& av400 = devices.FindDevice(41, 1);
    const TDevice& plus = devices.FindDevice(42, 1);
    const TDevice& zone = devices.FindDevice(57, 1);
    EXPECT_EQ(av400.GetSettingsId(), plus.GetSettingsId());
    EXPECT_EQ(av400.GetSettings().GetDefinitionNode(), plus.GetSettings().GetDefinitionNode());
    EXPECT_NE(av400.GetSettings().GetDefinitionNode(), zone.GetSettings().GetDefinitionNode());

    try {
        devices.FindDevice(99, 0);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Could not find device with ID '99' in the XML device definitions list");
    }
    EXPECT_THROW(devices.FindDevice(41, 3), rtl::Exception);

    devices.Clear();
    EXPECT_EQ(devices.GetCount(), 0);
}

// What a settings file, an export and the window see of a device's container, with the group and
// sequence IDs counted from `first`.
std::vector<std::string> Digest(const TDevice& device, TDefinitionIds first)
{
    std::vector<std::string> lines;
    const TSettings& settings = device.GetSettings();
    for (int g = 0; g < settings.GetGroupCount(); ++g) {
        const TGroup& group = settings.GetGroup(g);
        lines.push_back("group " + std::to_string(group.GetGroupId() - first.groups) + " " + group.GetName() + " port "
            + std::to_string(group.GetPortIndex()));
        for (int i = 0; i < group.GetSettingCount(); ++i) {
            const TSetting& setting = group.GetSetting(i);
            // A section label is made by its group, not loaded: it takes no sequence ID.
            const bool loaded = setting.GetRegisterType() != TRegisterType::None;
            lines.push_back(std::string(typeid(setting).name()) + " " + setting.GetName() + " "
                + (loaded ? std::to_string(setting.GetSequenceId() - first.settings) : "-") + " "
                + std::to_string(setting.GetRegister()) + " " + std::to_string(setting.GetDeviceIndex()));
        }
    }
    return lines;
}

// Start-up builds a settings element's container once; the other devices with that element build
// theirs when first asked for. Whatever the order they are asked for in, each gets the IDs it would
// have got at load (settings files record them), and the IDs after the load are the same.
TEST(Devices, AContainerBuiltWhenFirstAskedForIsTheOneALoadBuilds)
{
    const io::IXMLDocument document = io::NewXMLDocument("1.0");
    document->LoadFromFile(Sample());
    const io::IXMLNodeList children = document->GetDocumentElement().GetChildNodes();
    const TDefinitionIds atLoadFirst = NextDefinitionIds();
    TDevices atLoad;
    for (int port = 0; port < 3; ++port)
        for (int i = 0; i < children.GetCount(); ++i)
            if (children.GetNode(i).GetNodeName() == "device")
                atLoad.AddDevice(children.GetNode(i), children, port);
    const TDefinitionIds atLoadNext = NextDefinitionIds();

    const TDefinitionIds first = NextDefinitionIds();
    TDevices devices;
    for (int port = 0; port < 3; ++port)
        devices.LoadFromFile(Sample(), port);
    EXPECT_EQ(NextDefinitionIds().settings - first.settings, atLoadNext.settings - atLoadFirst.settings);
    EXPECT_EQ(NextDefinitionIds().groups - first.groups, atLoadNext.groups - atLoadFirst.groups);
    ASSERT_EQ(devices.GetCount(), atLoad.GetCount());
    // Asked for last device first, so that a build taking the next IDs of the moment would differ.
    std::vector<std::vector<std::string>> digests(static_cast<size_t>(devices.GetCount()));
    for (int i = devices.GetCount() - 1; i >= 0; --i)
        digests[static_cast<size_t>(i)] = Digest(devices.GetAt(i), first);
    for (int i = 0; i < devices.GetCount(); ++i) {
        SCOPED_TRACE("device " + std::to_string(i));
        EXPECT_GT(digests[static_cast<size_t>(i)].size(), 1u);
        EXPECT_EQ(digests[static_cast<size_t>(i)], Digest(atLoad.GetAt(i), atLoadFirst));
    }
}

// A port's worker and the window may ask for a container that is not built yet at the same time.
TEST(Devices, AContainerAskedForByTwoThreadsAtOnceIsBuiltOnce)
{
    TDevices devices;
    devices.LoadFromFile(Sample(), 0);
    devices.LoadFromFile(Sample(), 1);
    const TDevice& device = devices.FindDevice(42, 1);
    std::thread worker([&device] { device.GetLinkSettings(); });
    const int groups = device.GetSettings().GetGroupCount();
    worker.join();
    EXPECT_EQ(groups, devices.FindDevice(41, 0).GetSettings().GetGroupCount());
    EXPECT_EQ(device.GetSettings().GetGroupCount(), groups);
}

// Every coil and holding register that a settings element's settings use, by register type, with
// the 250 copies of the repeated group.
std::map<std::string, std::set<int>> UsedAddresses(
    const io::IXMLNode& definition, std::set<std::string>* kinds)
{
    std::map<std::string, std::set<int>> used;
    const io::IXMLNodeList groups = definition.GetChildNodes();
    for (int g = 0; g < groups.GetCount(); ++g) {
        const io::IXMLNode group = groups.GetNode(g);
        if (group.GetNodeName() != "group")
            continue;
        const int copies = GetXmlAttribute(group, "name") == "Group" ? 250 : 1;
        const io::IXMLNodeList list = group.GetChildNodes();
        for (int s = 0; s < list.GetCount(); ++s) {
            const io::IXMLNode setting = list.GetNode(s);
            if (setting.GetNodeName() != "setting")
                continue;
            const std::string kind = GetXmlAttribute(setting, "value_type");
            if (kinds)
                kinds->insert(kind);
            const int reg = std::stoi(GetXmlAttribute(setting, "register"));
            const int offset = setting.HasAttribute("offset") ? std::stoi(setting.GetAttribute("offset")) : 0;
            int count = setting.HasAttribute("NumOfRegisters")
                ? std::stoi(setting.GetAttribute("NumOfRegisters"))
                : 1;
            if (kind == "4PartID" || kind == "date" || kind == "time")
                count = 2;
            for (int copy = 0; copy < copies; ++copy)
                for (int k = 0; k < count; ++k)
                    used[GetXmlAttribute(setting, "type")].insert(reg + offset * copy + k);
        }
    }
    return used;
}

// The sample stands in for the maker's file in the program's tests, so it must keep every setting kind
// and the long register runs that the block reads have to cut.
TEST(Devices, SampleCoversEveryKindAndLongRegisterRuns)
{
    TDevices devices;
    devices.LoadFromFile(Sample(), 0);
    std::set<std::string> kinds;
    auto used = UsedAddresses(devices.FindDevice(41, 0).GetSettings().GetDefinitionNode(), &kinds);
    EXPECT_EQ(kinds,
        (std::set<std::string> { "units", "checkbox", "int", "drop_down", "password", "name", "label",
            "4PartID", "button", "time", "date", "bits", "drop_down_label" }));

    const auto longestRun = [](const std::set<int>& numbers) {
        int best = 0, run = 0, last = -2;
        for (int n : numbers) {
            run = n == last + 1 ? run + 1 : 1;
            best = std::max(best, run);
            last = n;
        }
        return best;
    };
    EXPECT_GT(longestRun(used["holding_register"]), 50);
    EXPECT_GT(longestRun(used["coil"]), 800);
}

// The simulator's register images must answer every address the sample's settings read (an undefined
// one answers with an exception), and report the device type in holding register 28.
TEST(Devices, SimulatorMapsAnswerEverySampleAddress)
{
    TDevices devices;
    devices.LoadFromFile(Sample(), 0);
    const std::pair<int, const char*> maps[]
        = { { 41, "AV400.map" }, { 42, "AV400.map" }, { 57, "ZC80.map" } };
    for (const auto& [deviceId, file] : maps) {
        SCOPED_TRACE(file);
        const testsupport::RegisterMap map
            = testsupport::RegisterMap::LoadFile(std::string(TAV_SOURCE_DIR) + "/tests/support/data/" + file);
        const TDevice& device = devices.FindDevice(deviceId, 0);
        auto used = UsedAddresses(device.GetSettings().GetDefinitionNode(), nullptr);
        for (int address : used["holding_register"])
            EXPECT_TRUE(map.HasRegisters(address, 1)) << "register " << address;
        for (int address : used["coil"])
            EXPECT_TRUE(map.HasCoils(address, 1)) << "coil " << address;
        if (deviceId != 42) {
            EXPECT_EQ(map.Register(27), deviceId);
        }
    }
}

} // namespace
} // namespace settings
