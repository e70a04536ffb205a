#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/classes/Events.h"
#include "platform/base/Types.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Threads of the class framework. A thread's work can reach the user-interface thread in two
// ways: Synchronize runs a call there and waits for it (at once when already there), Queue hands
// a call over without waiting. The user-interface thread serves both from any message loop, and
// from WaitFor while it waits for a thread.
namespace vcl {

class EThread : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

using TThreadMethod = std::function<void()>;

// The user-interface thread: the one that calls SetMainThread (the application does at start),
// else the first to create a thread object. Answers 0 until then.
win::DWORD MainThreadID();
// Makes the calling thread the user-interface thread and gives it the hidden window through which
// queued calls wake its message loop.
void SetMainThread();
// Runs the calls queued for the user-interface thread; answers whether there were any. With a
// timeout (milliseconds) it first waits that long for a call when none is queued. Only the
// user-interface thread runs them (elsewhere this does nothing). A call that throws lets the
// exception through; the calls after it stay queued.
bool CheckSynchronize(int timeout = 0);

// What the window framework lends the threads so that calls handed to the user-interface thread
// reach it wherever it waits for messages (installed by vcl::ServeThreadsFromMessageLoop). Without
// them a program with no windows serves the calls in CheckSynchronize and WaitFor alone.
struct TThreadSyncHooks {
    // On the user-interface thread, from SetMainThread: makes the thread reachable.
    void (*attach)();
    // On a worker: runs call on the user-interface thread and waits for it; false when that
    // thread cannot run calls.
    bool (*runOnMain)(win::DWORD mainThread, const std::function<void()>& call);
    // On a worker, once a call is queued: wakes the user-interface thread's message loop.
    void (*wake)();
    // On the user-interface thread in WaitFor: waits until one of fds is readable, serving what
    // is sent to the thread meanwhile; false when waiting failed.
    bool (*wait)(const int* fds, int count);
};
// hooks must live as long as the program (nullptr: none). Set before the first worker starts.
void SetThreadSyncHooks(const TThreadSyncHooks* hooks);

class TThread : public rtl::TObject {
public:
    // The thread starts once the object is whole (AfterConstruction), unless createSuspended;
    // then Start runs it.
    explicit TThread(bool createSuspended = false);
    ~TThread() override;

    void AfterConstruction() override;
    // A thread still running is asked to terminate and waited for, while the object is whole
    // (free threads with vcl::Free: plain deletion would destroy what Execute still uses).
    void BeforeDestruction() override;
    void Start();

    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    bool Finished() const { return finished_.load(); }
    bool Started() const { return started_; }
    // Waits for Execute to end and answers ReturnValue. On the user-interface thread it keeps
    // serving synchronised and queued calls meanwhile. EThread when called by the thread itself.
    int WaitFor();

    win::DWORD ThreadID() const { return threadId_.load(); }
    // Signalled once Execute and OnTerminate have ended: for WaitForSingleObject and
    // MsgWaitForMultipleObjects. Valid for the object's life.
    win::HANDLE Handle() const { return handle_; }
    int ReturnValue() const { return returnValue_.load(); }
    // The exception that ended Execute, if one did.
    std::exception_ptr FatalException() const;

    // Called on the user-interface thread once Execute has ended.
    TNotifyEvent OnTerminate;

    // Runs method on the user-interface thread and waits for it; an exception it throws is thrown
    // here. At once when called on the user-interface thread.
    void Synchronize(const TThreadMethod& method);
    static void Synchronize(TThread* thread, const TThreadMethod& method);
    // Hands method to the user-interface thread without waiting (never blocks); at once when
    // called on the user-interface thread.
    void Queue(TThreadMethod method);
    static void Queue(TThread* thread, TThreadMethod method);

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();
    void SetReturnValue(int value) { returnValue_.store(value); }

private:
    void Run();

    std::thread thread_;
    std::mutex joinLock_;
    int doneFd_ = -1;
    win::HANDLE handle_;
    bool suspended_;
    bool started_ = false;
    std::atomic<bool> terminated_ { false };
    std::atomic<bool> finished_ { false };
    std::atomic<win::DWORD> threadId_ { 0 };
    std::atomic<int> returnValue_ { 0 };
    mutable std::mutex fatalLock_;
    std::exception_ptr fatal_;
};

} // namespace vcl
