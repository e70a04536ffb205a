/*
 * Checks that an EFOpenError is caught through its EStreamError base with its text intact, and
 * that EOSError keeps its error code.
 */
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, HierarchyCatchesByBaseAndKeepsTheText)
{
    try {
        throw rtl::EFOpenError("Cannot open file \"x\"");
    } catch (const rtl::EStreamError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"x\"");
        EXPECT_STREQ(e.what(), "Cannot open file \"x\"");
    }
    rtl::EOSError os("Access denied", 5);
    EXPECT_EQ(os.ErrorCode(), 5u);
}
