#include "platform/classes/Thread.h"
#include "platform/base/Synch.h"
#include "platform/classes/Create.h"
#include "platform/base/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WaitHandles.h"
#include "platform/vcl/ThreadMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

using namespace vcl;

// A thread whose work is a lambda.
class TTestThread : public TThread {
public:
    explicit TTestThread(std::function<void(TTestThread&)> work, bool suspended = false)
        : TThread(suspended)
        , work_(std::move(work))
    {
    }
    using TThread::SetReturnValue;

protected:
    void Execute() override { work_(*this); }

private:
    std::function<void(TTestThread&)> work_;
};

template<class... A> TOwned<TTestThread> Start(A&&... args)
{
    return MakeOwned<TTestThread>(std::forward<A>(args)...);
}

// Workers reach the user-interface thread through its message loop in a program with windows,
// and through the framework's own queue alone in one without (the device link's): each case runs
// both ways.
class ThreadTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            ServeThreadsFromMessageLoop();
        else
            SetThreadSyncHooks(nullptr);
        SetMainThread();
    }
    void TearDown() override
    {
        while (CheckSynchronize()) { }
    }
};

INSTANTIATE_TEST_SUITE_P(Served, ThreadTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ByMessageLoop" : "WithoutWindows"; });

class ThreadMessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServeThreadsFromMessageLoop();
        SetMainThread();
    }
    void TearDown() override
    {
        while (CheckSynchronize()) { }
    }
};

class ThreadWithoutWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetThreadSyncHooks(nullptr);
        SetMainThread();
    }
    void TearDown() override
    {
        while (CheckSynchronize()) { }
    }
};

TEST_P(ThreadTest, ThreeWorkersSynchronizeWhileTheMainThreadWaits)
{
    constexpr int kCalls = 200;
    int counter = 0; // touched only on the user-interface thread
    bool wrongThread = false;
    std::vector<TOwned<TTestThread>> workers;
    for (int i = 0; i < 3; ++i)
        workers.push_back(Start([&](TTestThread& self) {
            for (int n = 0; n < kCalls; ++n)
                self.Synchronize([&] {
                    wrongThread |= win::GetCurrentThreadId() != MainThreadID();
                    ++counter;
                });
            self.SetReturnValue(7);
        }));
    // Waiting for the first keeps serving the other two, which may finish first.
    for (auto& w : workers)
        EXPECT_EQ(w->WaitFor(), 7);
    EXPECT_EQ(counter, 3 * kCalls);
    EXPECT_FALSE(wrongThread);
    for (auto& w : workers)
        EXPECT_TRUE(w->Finished());
}

TEST_P(ThreadTest, SynchronizeOnTheMainThreadRunsAtOnceAndExceptionsCrossOver)
{
    bool ran = false;
    TThread::Synchronize(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);

    std::string caught;
    auto t = Start([&](TTestThread& self) {
        try {
            self.Synchronize([] { throw rtl::Exception("refused"); });
        } catch (const rtl::Exception& e) {
            caught = e.what();
        }
        throw std::runtime_error("worker failed");
    });
    t->WaitFor();
    EXPECT_EQ(caught, "refused");
    ASSERT_TRUE(t->FatalException());
    EXPECT_THROW(std::rethrow_exception(t->FatalException()), std::runtime_error);
}

TEST_P(ThreadTest, QueueNeverBlocksAndRunsInOrderOnTheMainThread)
{
    // The main thread serves nothing until the worker says it has queued everything.
    std::mutex m;
    std::condition_variable cv;
    bool queued = false;
    std::vector<int> order;
    auto t = Start([&](TTestThread& self) {
        for (int i = 0; i < 1000; ++i)
            self.Queue([&order, i] { order.push_back(i); });
        std::lock_guard lock(m);
        queued = true;
        cv.notify_all();
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return queued; });
    }
    EXPECT_TRUE(order.empty());
    t->WaitFor();
    while (CheckSynchronize()) { }
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(order[i], i);

    // On the main thread a queued call runs at once.
    bool ran = false;
    TThread::Queue(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(ThreadMessageLoopTest, QueuedCallsWakeAnOrdinaryMessageLoop)
{
    std::atomic<bool> done { false };
    auto t = Start([&](TTestThread& self) {
        self.Queue([&] {
            done = true;
            win::PostQuitMessage(0);
        });
    });
    win::MSG msg;
    while (win::GetMessage(&msg, win::HWND(), 0, 0) > 0)
        win::DispatchMessage(&msg);
    EXPECT_TRUE(done);
    t->WaitFor();
}

// Without windows the user-interface thread serves a worker's calls wherever it calls
// CheckSynchronize with a timeout, as a program without a message loop polls.
TEST_F(ThreadWithoutWindowsTest, CheckSynchronizeWaitsForAndServesCalls)
{
    std::vector<int> served;
    auto t = Start([&](TTestThread& self) {
        self.Synchronize([&] { served.push_back(1); });
        self.Queue([&] { served.push_back(2); });
        self.Synchronize([&] { served.push_back(3); });
    });
    while (served.size() < 3 && !t->Finished())
        CheckSynchronize(20);
    t->WaitFor();
    while (CheckSynchronize()) { }
    EXPECT_EQ(served, (std::vector<int> { 1, 2, 3 }));
    EXPECT_FALSE(CheckSynchronize(1)); // nothing queued: waits out the timeout and answers false
}

TEST_P(ThreadTest, TerminateOnTerminateAndDestruction)
{
    std::atomic<int> turns { 0 };
    bool onMain = false;
    auto t = Start([&](TTestThread& self) {
        while (!self.Terminated()) {
            ++turns;
            win::Sleep(1);
        }
    });
    t->OnTerminate = [&](TObject*) { onMain = win::GetCurrentThreadId() == MainThreadID(); };
    while (turns.load() < 3)
        win::Sleep(1);
    t->Terminate();
    t->WaitFor();
    EXPECT_TRUE(onMain);

    // A running thread that is destroyed is asked to stop and waited for.
    std::atomic<bool> stopped { false };
    auto running = Start([&](TTestThread& self) {
        while (!self.Terminated())
            win::Sleep(1);
        stopped = true;
    });
    running.reset();
    EXPECT_TRUE(stopped);

    // Suspended: nothing runs until Start.
    std::atomic<bool> ran { false };
    auto suspended = Start([&](TTestThread&) { ran = true; }, true);
    EXPECT_FALSE(suspended->Started());
    suspended->Start();
    suspended->WaitFor();
    EXPECT_TRUE(ran);
}

TEST_P(ThreadTest, WaitForFromTheThreadItselfIsRefused)
{
    bool refused = false;
    auto t = Start([&](TTestThread& self) {
        try {
            self.WaitFor();
        } catch (const EThread&) {
            refused = true;
        }
    });
    t->WaitFor();
    EXPECT_TRUE(refused);
}

} // namespace

namespace {

// A thread's handle is signalled when it has ended, for the platform's waits.
TEST_P(ThreadTest, TheHandleIsSignalledWhenTheThreadEnds)
{
    std::atomic<bool> go { false };
    auto t = Start([&go](TTestThread&) {
        while (!go)
            std::this_thread::yield();
    });
    const win::HANDLE h = t->Handle();
    EXPECT_EQ(win::WaitForSingleObject(h, 20), win::WAIT_TIMEOUT);
    go = true;
    EXPECT_EQ(win::MsgWaitForMultipleObjects(1, &h, win::FALSE, 5000, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(h, 0), win::WAIT_OBJECT_0);
    EXPECT_TRUE(t->Finished());
}

} // namespace
