/*
 * Holds one process-wide listener behind a mutex. Notifying copies it under the lock and calls the
 * copy outside, so the listener may replace itself or notify again without deadlocking.
 */
#include "platform/base/EnvironmentEvents.h"

#include <mutex>

namespace win {

namespace {
std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}
EnvironmentListener& Listener()
{
    static EnvironmentListener listener;
    return listener;
}
} // namespace

void SetEnvironmentListener(EnvironmentListener listener)
{
    std::lock_guard lock(Mutex());
    Listener() = std::move(listener);
}

void NotifyEnvironmentChange(EnvironmentChange change, UINT argument)
{
    EnvironmentListener copy;
    {
        std::lock_guard lock(Mutex());
        copy = Listener();
    }
    if (copy)
        copy(change, argument);
}

} // namespace win
