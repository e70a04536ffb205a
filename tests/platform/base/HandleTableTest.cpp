/*
 * Checks the generation-tagged handle table and the typed handle values: a removed handle stops
 * resolving, a reused slot gets a new handle, 0 and all-ones never resolve, and handles survive
 * message-parameter round trips and conversion to and from a GDI object.
 */
#include "platform/base/HandleTable.h"

#include <gtest/gtest.h>

TEST(HandleTable, StaleHandleNeverReachesTheSlotsNextObject)
{
    win::HandleTable<int> table;
    const auto first = table.Add(std::make_unique<int>(1));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(*table.Find(first), 1);

    EXPECT_EQ(*table.Remove(first), 1);
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Remove(first), nullptr);

    const auto second = table.Add(std::make_unique<int>(2));
    EXPECT_NE(second, first) << "the reused slot carries a new generation";
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(*table.Find(second), 2);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(~uintptr_t(0)), nullptr);
}

TEST(Handles, RoundTripThroughMessageParametersAndConvertToGdiObject)
{
    // The value is wider than 32 bits, so the round trip shows no bits are lost through WPARAM.
    const win::HWND w(0x100000007ull);
    EXPECT_EQ(win::FromParam<win::HWND>(win::ToWParam(w)), w);
    const win::HBRUSH brush(0x200000003ull);
    const win::HGDIOBJ obj = brush;
    EXPECT_EQ(win::HBRUSH(obj), brush);
    EXPECT_FALSE(win::HWND());
    EXPECT_EQ(win::HWND(nullptr), win::HWND());
}
