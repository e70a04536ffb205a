/*
 * Tests window timers and thread timers against a virtual clock that only moves when a test calls
 * AdvanceClock, so due times are exact. The fixture adds the clock switch to the shared WindowTest
 * setup. Timers counts the WM_TIMER messages that reached the recording window procedure.
 * PeekMessage checks show what is still queued without dispatching it. Thread timers report
 * through the file-level Callback into the fired list.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/Kernel.h"
#include "platform/win/Timers.h"

#include <atomic>
#include <thread>

using namespace win;
using namespace wintest;

namespace {

// Runs the shared setup first, which resets the window system and registers the recording class,
// then switches time to the virtual clock.
class TimerTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UseVirtualClock(1000);
    }
    // Counts only dispatched timer messages, because entries are recorded inside the window
    // procedure; a WM_TIMER still waiting in the queue is not counted until Pump takes it.
    int Timers(HWND hwnd, UINT_PTR id)
    {
        int n = 0;
        for (const Entry& e : rec.Entries())
            if (e.hwnd == hwnd && e.message == WM_TIMER && e.wParam == id)
                ++n;
        return n;
    }
};

// Lives at namespace scope, so it keeps ids from earlier tests; each test that uses it clears it
// first.
std::vector<UINT_PTR> fired;
void Callback(HWND, UINT, UINT_PTR id, DWORD)
{
    fired.push_back(id);
}

} // namespace

TEST_F(TimerTest, WindowTimerFiresOnTheVirtualClockOnceUntilTaken)
{
    HWND w = Top(0, 0, 10, 10);
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
    // At 99 of 100 ticks the timer is not yet due; one more tick makes exactly one message.
    AdvanceClock(99);
    Pump();
    EXPECT_EQ(Timers(w, 7), 0);
    AdvanceClock(1);
    Pump();
    EXPECT_EQ(Timers(w, 7), 1);
    // Ten periods pass without pumping, yet only one more WM_TIMER appears, bringing the count
    // from 1 to 2.
    AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Timers(w, 7), 2) << "a late timer is reported once, not once per period";
    // No Pump here, so the due timer stays in the queue for the PeekMessage checks below.
    AdvanceClock(100);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE)) << "still there after PM_NOREMOVE";
    EXPECT_FALSE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));

    SetTimer(w, 7, 500, nullptr); // setting again restarts with the new period
    // The restart counts from now: 400 ticks into the new 500-tick period gives nothing, 100 more
    // gives the message.
    AdvanceClock(400);
    EXPECT_FALSE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    AdvanceClock(100);
    EXPECT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    // After KillTimer no window gets a timer however far the clock moves; a null window peeks at
    // every window's messages.
    AdvanceClock(10000);
    EXPECT_FALSE(PeekMessage(&m, HWND(), WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(TimerTest, ThreadTimersRunTheirCallbackThroughDispatch)
{
    fired.clear();
    // With a null window and id 0 the call picks the id itself, so a and b must be nonzero and
    // differ.
    const UINT_PTR a = SetTimer(HWND(), 0, 50, &Callback);
    const UINT_PTR b = SetTimer(HWND(), 0, 80, &Callback);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    // At 60 ticks only the 50-tick timer is due; at 90 the 80-tick one joins.
    AdvanceClock(60);
    Pump();
    EXPECT_EQ(fired, (std::vector<UINT_PTR> { a }));
    AdvanceClock(30);
    Pump();
    EXPECT_EQ(fired, (std::vector<UINT_PTR> { a, b }));
    EXPECT_EQ(SetTimer(HWND(), a, 1000, &Callback), a) << "an existing thread timer is restarted";
    EXPECT_TRUE(KillTimer(HWND(), b));
    fired.clear();
    // a now runs on a 1000-tick period and b is gone, so 500 ticks fire nothing.
    AdvanceClock(500);
    Pump();
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, TimersDieWithTheirWindowAndEarliestComesFirst)
{
    HWND w = Top(0, 0, 10, 10);
    HWND v = Top(0, 0, 10, 10);
    SetTimer(w, 1, 300, nullptr);
    SetTimer(v, 2, 200, nullptr);
    // Both timers are due at 400; v's was due at 200 and w's at 300, so v's comes out first.
    AdvanceClock(400);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, v) << "the one due first";
    // Destroying w drops its pending WM_TIMER, and its timer can no longer be killed.
    DestroyWindow(w);
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(TimerTest, GetMessageWakesWhenAnotherThreadAdvancesTheClock)
{
    HWND w = Top(0, 0, 10, 10);
    SetTimer(w, 3, 250, nullptr);
    // The main thread blocks in GetMessage; the clock thread waits briefly, then moves time by
    // exactly the period so the timer becomes due and wakes it.
    std::thread clock([] {
        Sleep(20);
        AdvanceClock(250);
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 3u);
    clock.join();
}
