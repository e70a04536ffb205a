/*
 * Checks that LoadResString answers a record's text, and answers an empty string for a record with
 * no text or a null record.
 */
#include "platform/rtl/ResString.h"

#include <gtest/gtest.h>

namespace {

constexpr rtl::TResStringRec kHello { "test", 1, "Hello" };
constexpr rtl::TResStringRec kNoText { "test", 2, nullptr };

TEST(ResString, LoadsTheTableTextAndNothingForMissingOnes)
{
    EXPECT_EQ(rtl::LoadResString(&kHello), "Hello");
    EXPECT_EQ(rtl::LoadResString(&kNoText), "");
    EXPECT_EQ(rtl::LoadResString(nullptr), "");
}

} // namespace
