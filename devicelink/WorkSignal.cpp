/*
 * Counts notifications under the mutex, so a waiter that read the count earlier returns on any
 * later Notify, even one made before its wait began.
 */
#include "devicelink/WorkSignal.h"

namespace devicelink {

uint64_t TWorkSignal::Epoch() const
{
    std::lock_guard lock(mutex_);
    return epoch_;
}

void TWorkSignal::Notify()
{
    {
        std::lock_guard lock(mutex_);
        ++epoch_;
    }
    changed_.notify_all();
}

bool TWorkSignal::WaitFor(uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, stop, timeout, [&] { return epoch_ != seen; });
}

} // namespace devicelink
