/*
 * Checks the kernel layer's thread handles, events and waits that combine handles with a thread's
 * message queue. WaitForGo is a thread body whose exit code shows whether the shared event arrived
 * within five seconds: 42 if it did, 1 otherwise. The plain tests need no windows. SynchQueueTest
 * resets the window system before and after each test, because its test posts thread messages and
 * waits on a message queue.
 */
#include "platform/base/Synch.h"

#include "platform/base/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WaitHandles.h"
#include "platform/win/WindowSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace win;

DWORD WaitForGo(void* p)
{
    auto* go = static_cast<HANDLE*>(p);
    // 42 is returned only when the event is signalled in time, so the exit code tells a signalled
    // thread from one that timed out.
    return WaitForSingleObject(*go, 5000) == WAIT_OBJECT_0 ? 42 : 1;
}

TEST(Synch, ThreadHandlesAreSignalledWhenTheThreadEnds)
{
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &WaitForGo, &go, 0, &id);
    ASSERT_TRUE(thread);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // `go` is not set yet, so the thread is still blocked and its handle unsignalled.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    // A finished thread's handle stays signalled for every later wait.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);

    // A suspended thread starts only when resumed.
    ResetEvent(go);
    // `go` is set before the suspended thread is created. A timed-out wait on `later` therefore
    // shows that only the suspension held the thread back.
    SetEvent(go);
    HANDLE later = CreateThread(nullptr, 0, &WaitForGo, &go, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(WaitForSingleObject(later, 30), WAIT_TIMEOUT);
    // ResumeThread returns the previous suspend count, which is 1 for a thread created suspended.
    EXPECT_EQ(ResumeThread(later), 1u);
    EXPECT_EQ(WaitForSingleObject(later, 5000), WAIT_OBJECT_0);

    for (HANDLE h : { go, thread, later })
        EXPECT_TRUE(CloseHandle(h));
    // The handle was already closed in the loop, so the second close fails with
    // ERROR_INVALID_HANDLE, and waiting on it fails.
    EXPECT_FALSE(CloseHandle(thread));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
}

TEST(Synch, AutoResetEventsLetOneWaiterThrough)
{
    HANDLE e = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << "the wait reset it";
    SetEvent(e);
    // Setting an event that is already set does not stack, so only one wait gets through.
    SetEvent(e); // still one signal
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);

    HANDLE m = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    SetEvent(m);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    // A manual-reset event stays set across waits until ResetEvent clears it.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    ResetEvent(m);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT);
    CloseHandle(e);
    CloseHandle(m);
}

class SynchQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWindowSystem(); }
    void TearDown() override { ResetWindowSystem(); }
};

DWORD Quick(void*)
{
    return 7;
}

// A message loop waits for handles and messages at once: either ends the wait.
TEST_F(SynchQueueTest, MsgWaitEndsForAHandleOrAMessage)
{
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);

    const DWORD self = GetCurrentThreadId();
    MSG msg;
    // The peek makes sure the thread has a queue before another thread posts to it.
    PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE); // the thread has a queue
    std::thread poster([self] { PostThreadMessage(self, WM_USER, 0, 0); });
    // A result of WAIT_OBJECT_0 plus the handle count means the queue, not a handle, ended the
    // wait.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    poster.join();
    // The queue is drained so that the leftover message does not end the next wait.
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) { }

    std::thread setter([e] { SetEvent(e); });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
    setter.join();
    // An auto-reset event is reset by the message wait just as by an ordinary wait.
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << "the message wait took the auto-reset event";

    HANDLE t = CreateThread(nullptr, 0, &Quick, nullptr, 0, nullptr);
    const HANDLE both[] = { e, t };
    // `e` is unset and no message is queued, so only the thread at index 1 can end the wait when
    // it returns.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, both, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    CloseHandle(t);
    CloseHandle(e);
}

} // namespace
