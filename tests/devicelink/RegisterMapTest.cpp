// The simulated unit's register map files: what they define, and a clear error for bad lines.

#include "tests/support/RegisterMap.h"
#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNodeList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <unistd.h>

using testsupport::RegisterMap;

namespace {

// Parse takes the map's text and answers lookups by address: Register gives a holding register's
// value, Coil a coil's, and HasRegisters and HasCoils tell whether every address of a run is
// defined.
TEST(RegisterMapFile, DefinesValuesRunsAndRanges)
{
    // Several values after one address fill the addresses that follow it, so "40 100 -1 0x8000"
    // sets 40, 41 and 42, and "coil 3 1 0 1" sets coils 3, 4 and 5. A range such as 0-9 gives
    // every address in it the one value. The text after # and the empty line are skipped.
    const RegisterMap map = RegisterMap::Parse("# a unit\n"
                                               "register 27 7   # device type\n"
                                               "register 40 100 -1 0x8000\n"
                                               "register 0-9 5\n"
                                               "\n"
                                               "coil 3 1 0 1\n"
                                               "coil 100-107 1\n");
    EXPECT_EQ(map.Register(27), 7);
    // The -1 written at address 41 is read back as the 16-bit value 0xFFFF.
    EXPECT_EQ(map.Register(41), 0xFFFF);
    EXPECT_EQ(map.Register(42), 0x8000);
    EXPECT_TRUE(map.HasRegisters(0, 10));
    EXPECT_EQ(map.Register(9), 5);
    EXPECT_FALSE(map.HasRegisters(9, 2)); // 10 is not defined
    EXPECT_FALSE(map.HasRegisters(43, 1));
    EXPECT_TRUE(map.Coil(3));
    // Coil 4 was given the value 0, which still counts as defined, so HasCoils(3, 3) holds just
    // below.
    EXPECT_FALSE(map.Coil(4));
    EXPECT_TRUE(map.HasCoils(3, 3));
    EXPECT_TRUE(map.HasCoils(100, 8));
    EXPECT_FALSE(map.HasCoils(99, 1));
    // A run of 2 from 65535 would go past the last address; the answer is false, not an exception.
    EXPECT_FALSE(map.HasRegisters(65535, 2));
}

TEST(RegisterMapFile, BadLinesNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        { "holding 1 2", "x:1: expected 'coil', 'register' or 'include'" },
        { "include other.map", "x:1: include needs a map read from a file" },
        { "register", "x:1: missing address" },
        { "\nregister 5", "x:2: missing value" },
        { "register 65536 1", "x:1: address out of range" },
        { "register 5-3 1", "x:1: address range '5-3' runs backwards" },
        { "register 0-3 1 2", "x:1: a range takes exactly one value" },
        { "register 1 70000", "x:1: value '70000' out of range" },
        { "coil 1 2", "x:1: value '2' out of range" },
        { "register 1 ten", "x:1: bad value 'ten'" },
        { "register 65535 1 2", "x:1: values run past address 65535" },
    };
    for (const auto& [text, message] : cases) {
        try {
            RegisterMap::Parse(text, "x");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            // rfind at position 0 asks only whether the message starts with the expected text, so
            // the parser may add more after it.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(RegisterMap::LoadFile("/nonexistent/map.txt"), std::runtime_error);
}

// A map may take another's entries and change some of them; includes are looked for beside the
// including file and cannot nest without end.
TEST(RegisterMapFile, IncludesAnotherMapAndOverridesIt)
{
    // The process id keeps separate runs from sharing the folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tav-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream closes, and so flushes, at the end of the statement, before any LoadFile
    // reads the file.
    const auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    write("base.map", "register 27 41\nregister 34 0\ncoil 0 1\n");
    write("plus.map", "include base.map\nregister 27 42\n");
    // A map that includes itself can only end at the depth limit.
    write("loop.map", "include loop.map\n");
    const RegisterMap plus = RegisterMap::LoadFile((dir / "plus.map").string());
    // plus.map's own line comes after its include, so its 42 replaces base.map's 41; the entries
    // it leaves alone come through unchanged.
    EXPECT_EQ(plus.Register(27), 42);
    EXPECT_TRUE(plus.HasRegisters(34, 1));
    EXPECT_TRUE(plus.Coil(0));
    try {
        RegisterMap::LoadFile((dir / "loop.map").string());
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("includes nest deeper than 8"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

// Every device type of the sample definition has a map that reports it in holding register 28, and
// every map answers the clear-counters write (holding register reference 35).
TEST(RegisterMapFile, EverySampleDeviceTypeHasAMap)
{
    const std::string data = std::string(TAV_SOURCE_DIR) + "/tests/support/data";
    std::map<int, std::string> mapOfType;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() != ".map")
            continue;
        SCOPED_TRACE(entry.path().string());
        const RegisterMap map = RegisterMap::LoadFile(entry.path().string());
        // A map without register 27 stops its own checks here, since the device type below is read
        // from it.
        EXPECT_TRUE(map.HasRegisters(34, 1));
        ASSERT_TRUE(map.HasRegisters(27, 1));
        // emplace fails on a device type already taken, which names the second map reporting it.
        EXPECT_TRUE(mapOfType.emplace(map.Register(27), entry.path().filename().string()).second)
            << "two maps report device type " << map.Register(27);
    }
    io::TXMLDocument doc;
    doc.LoadFromFile(std::string(TAV_SOURCE_DIR) + "/resources/Devices.xml");
    std::set<int> types;
    // Only the root element's direct "device" children are counted; stoi throws if a device_id is
    // not a number.
    const io::IXMLNodeList children = doc.GetDocumentElement().GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode node = children.Get(i);
        if (node.GetNodeName() == "device")
            types.insert(std::stoi(node.GetAttribute("device_id")));
    }
    // With no device types read, the loop below would pass without checking anything.
    ASSERT_FALSE(types.empty());
    for (int type : types)
        EXPECT_TRUE(mapOfType.count(type)) << "no map reports device type " << type;
}

} // namespace
