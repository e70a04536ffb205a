#pragma once

// Keeps a test of a message loop from hanging without hiding a loop that waits. After a step that
// must bring the loop back (to its idle, or to its end), the loop has a few seconds to come back
// by itself. After that the watchdog wakes it (a posted null message and a mouse move where the
// pointer is) and records that it had to, so that the test fails instead of waiting for ctest's
// time-out. Nothing is posted while the loop is given its chance: a test of this kind posts no
// message after the step that ends a loop.

#include "platform/base/InputState.h"
#include "platform/base/Kernel.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/MessageQueue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vcltest {

class LoopWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    // Started on the thread whose loop is watched, before the loop runs. A loop that has not
    // ended after `giveUp` is woken too, whatever was expected of it.
    explicit LoopWatchdog(std::chrono::seconds grace = std::chrono::seconds(5),
        std::chrono::seconds giveUp = std::chrono::seconds(120))
        : thread_(win::GetCurrentThreadId())
        , grace_(grace)
        , giveUp_(Clock::now() + giveUp)
        , watcher_([this] { Watch(); })
    {
    }
    ~LoopWatchdog() { LoopEnded(); }
    LoopWatchdog(const LoopWatchdog&) = delete;
    LoopWatchdog& operator=(const LoopWatchdog&) = delete;

    // A step has run that must bring the loop back: the grace starts (any thread).
    void Expect()
    {
        std::lock_guard lock(mutex_);
        deadline_ = Clock::now() + grace_;
    }
    // The loop came back to its idle: nothing is expected of it until the next Expect.
    void CameBack()
    {
        std::lock_guard lock(mutex_);
        deadline_.reset();
    }
    // The loop has returned (its own thread). Idempotent.
    void LoopEnded()
    {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        }
        if (watcher_.joinable())
            watcher_.join();
    }
    // The loop did not come back by itself within the grace.
    bool HadToWake() const
    {
        std::lock_guard lock(mutex_);
        return woke_;
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        while (!ended_) {
            changed_.wait_for(lock, std::chrono::milliseconds(50), [this] { return ended_; });
            const Clock::time_point now = Clock::now();
            if (ended_ || ((!deadline_ || now < *deadline_) && now < giveUp_))
                continue;
            woke_ = true;
            // And again each second while it does not come back.
            deadline_ = now + std::chrono::seconds(1);
            giveUp_ = *deadline_;
            lock.unlock();
            win::PostThreadMessage(thread_, win::WM_NULL, 0, 0);
            win::POINT at {};
            win::GetCursorPos(&at);
            win::InputMouseMove(at);
            lock.lock();
        }
    }

    const win::DWORD thread_;
    const std::chrono::seconds grace_;
    Clock::time_point giveUp_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> deadline_;
    bool ended_ = false;
    bool woke_ = false;
    std::thread watcher_;
};

} // namespace vcltest
