#pragma once

// What a port's worker sleeps on when it has nothing to do: a count of the events that may have
// given it work. The worker reads the count before it looks for work and then waits for the count
// to move (or for a deadline, or for its stop), so an event between the look and the wait is never
// missed and an idle worker costs nothing while it waits. Every method may be called from any
// thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace devicelink {

class TWorkSignal {
public:
    uint64_t Epoch() const;
    // Something may have work for the worker now.
    void Notify();
    // Until the count differs from seen, the time-out has passed or stop is requested; answers
    // whether the count moved.
    bool WaitFor(uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop = {}) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    uint64_t epoch_ = 0;
};

} // namespace devicelink
