#include "platform/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int updateCount = 0;

void UpdateThenMaybeThrow(bool fail, bool commit)
{
    ++updateCount;
    rtl::ScopeExit endUpdate([] { --updateCount; });
    if (fail) throw std::runtime_error("refused");
    if (commit) endUpdate.Release();
}

TEST(ScopeGuard, TheStepRunsOnReturnAndWhileAnExceptionUnwindsButNotAfterRelease)
{
    updateCount = 0;
    UpdateThenMaybeThrow(false, false);
    EXPECT_EQ(updateCount, 0);

    EXPECT_THROW(UpdateThenMaybeThrow(true, false), std::runtime_error);
    EXPECT_EQ(updateCount, 0) << "the bracket stays open after an exception";

    UpdateThenMaybeThrow(false, true);
    EXPECT_EQ(updateCount, 1) << "a released guard must not run its step";
}

} // namespace
