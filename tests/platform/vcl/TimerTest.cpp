/*
 * Checks a timer against a virtual clock. SetUp starts the clock at 1000 and TearDown restores the
 * real one. Advance moves the clock and then dispatches every queued message, which is when due
 * timer events reach the handler. The tests show the timer firing only with a handler, a nonzero
 * interval and Enabled set, and restarting its period when enabled again. They also show it
 * staying silent once freed, whether from its own handler or with its owner.
 */
#include "platform/vcl/Timer.h"
#include "platform/classes/Create.h"
#include "platform/classes/PropInfo.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { win::UseVirtualClock(1000); }
    void TearDown() override { win::UseRealClock(); }
    void Pump()
    {
        win::MSG m;
        while (win::PeekMessage(&m, win::HWND(), 0, 0, win::PM_REMOVE))
            win::DispatchMessage(&m);
    }
    // The clock moves before the pump so that every period due by the new time is dispatched in
    // this call.
    void Advance(uint64_t ms)
    {
        win::AdvanceClock(ms);
        Pump();
    }
};

TEST_F(TimerTest, FiresEveryIntervalWhileEnabledWithAHandler)
{
    auto timer = MakeOwned<TTimer>(nullptr);
    int fired = 0;
    timer->SetInterval(100);
    Advance(500);
    EXPECT_EQ(fired, 0); // no handler, no timer
    timer->SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, timer.get());
        ++fired;
    });
    // The period counts from when the handler was set, so 99 ms is one short.
    Advance(99);
    EXPECT_EQ(fired, 0);
    Advance(1);
    EXPECT_EQ(fired, 1);
    Advance(100);
    EXPECT_EQ(fired, 2);

    timer->SetEnabled(false);
    Advance(1000);
    EXPECT_EQ(fired, 2);
    timer->SetEnabled(true); // starts a new period
    Advance(50);
    EXPECT_EQ(fired, 2);
    Advance(50);
    EXPECT_EQ(fired, 3);

    timer->SetInterval(0);
    Advance(1000);
    EXPECT_EQ(fired, 3);
    SetOrdProp(timer.get(), "Interval", 250); // published, as form resources set it
    Advance(250);
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, FreedInsideItsOwnHandlerAndWithItsOwner)
{
    TTimer* timer = Create<TTimer>(nullptr);
    int fired = 0;
    timer->SetInterval(10);
    timer->SetOnTimer([&](TObject* sender) {
        ++fired;
        Free(sender);
    });
    // Read before the handler frees the timer, so the window's fate can still be checked
    // afterwards.
    const win::HWND window = timer->Handle();
    Advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(win::IsWindow(window));
    Advance(100);
    EXPECT_EQ(fired, 1);

    auto owner = MakeOwned<TComponent>(nullptr);
    TTimer* owned = Create<TTimer>(owner.get());
    owned->SetInterval(10);
    owned->SetOnTimer([&](TObject*) { ++fired; });
    owner.reset();
    Advance(100);
    EXPECT_EQ(fired, 1);
}

} // namespace
