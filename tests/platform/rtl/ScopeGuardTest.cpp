#include "platform/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

// An update bracket whose end runs change handlers: a handler's exception must reach the caller
// as it did when the step was written out after the block, and must not end the program while
// another exception is already on its way.
TEST(ScopeGuard, AStepThatRaisesReachesTheCallerUnlessAnotherExceptionIsUnwinding)
{
    struct Case {
        const char* what;
        bool bodyThrows;
        const char* expected;
    };
    const Case cases[] = {
        { "the step's exception on a normal exit", false, "handler" },
        { "the body's exception wins while unwinding", true, "body" },
    };
    for (const Case& c : cases) {
        int stepRuns = 0;
        std::string caught;
        try {
            rtl::ScopeExit endUpdate([&] {
                ++stepRuns;
                throw std::runtime_error("handler");
            });
            if (c.bodyThrows)
                throw std::runtime_error("body");
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(stepRuns, 1) << c.what;
        EXPECT_EQ(caught, c.expected) << c.what;
    }
}

} // namespace
