// The simulated unit's register map files: what they define, and a clear error for bad lines.

#include "tests/support/RegisterMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using testsupport::RegisterMap;

namespace {

TEST(RegisterMapFile, DefinesValuesRunsAndRanges)
{
    const RegisterMap map = RegisterMap::Parse("# a unit\n"
                                               "register 27 7   # device type\n"
                                               "register 40 100 -1 0x8000\n"
                                               "register 0-9 5\n"
                                               "\n"
                                               "coil 3 1 0 1\n"
                                               "coil 100-107 1\n");
    EXPECT_EQ(map.Register(27), 7);
    EXPECT_EQ(map.Register(41), 0xFFFF);
    EXPECT_EQ(map.Register(42), 0x8000);
    EXPECT_TRUE(map.HasRegisters(0, 10));
    EXPECT_EQ(map.Register(9), 5);
    EXPECT_FALSE(map.HasRegisters(9, 2)); // 10 is not defined
    EXPECT_FALSE(map.HasRegisters(43, 1));
    EXPECT_TRUE(map.Coil(3));
    EXPECT_FALSE(map.Coil(4));
    EXPECT_TRUE(map.HasCoils(3, 3));
    EXPECT_TRUE(map.HasCoils(100, 8));
    EXPECT_FALSE(map.HasCoils(99, 1));
    EXPECT_FALSE(map.HasRegisters(65535, 2));
}

TEST(RegisterMapFile, BadLinesNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        { "holding 1 2", "x:1: expected 'coil' or 'register'" },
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
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(RegisterMap::LoadFile("/nonexistent/map.txt"), std::runtime_error);
}

} // namespace
