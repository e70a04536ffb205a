/*
 * Adds up, per span kind, the calling thread's voluntary context switches between a meter's
 * construction and destruction in process-wide atomic counters; CountWakeups gates new meters,
 * WakeupsSoFar copies the counters into a WakeupTally, and subtracting an earlier tally from a
 * later one gives what was metered between the two.
 */
#include "devicelink/WakeupMeter.h"

#include <algorithm>
#include <atomic>
#include <sys/resource.h>

namespace devicelink {

namespace {

std::atomic<bool> gCounting { false };
std::array<std::atomic<uint64_t>, kWakeupSpans> gSpans {};
std::array<std::atomic<uint64_t>, kWakeupSpans> gWakeups {};
// Indexed by span kind, then by wake-up count clamped to the last bin; each metered span adds one
// to exactly one bin.
std::array<std::array<std::atomic<uint64_t>, kWakeupBins>, kWakeupSpans> gBins {};

uint64_t ThreadWakeups()
{
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    // Only the calling thread's voluntary switches count, so preemptions are left out.
    return static_cast<uint64_t>(usage.ru_nvcsw);
}

} // namespace

WakeupTally WakeupTally::operator-(const WakeupTally& before) const
{
    WakeupTally out;
    for (size_t i = 0; i < out.spans.size(); ++i) {
        // The counters only grow, so a later tally minus an earlier one is what was added in
        // between.
        out.spans[i] = spans[i] - before.spans[i];
        out.wakeups[i] = wakeups[i] - before.wakeups[i];
        for (size_t b = 0; b < out.bins[i].size(); ++b)
            out.bins[i][b] = bins[i][b] - before.bins[i][b];
    }
    return out;
}

WakeupTally& WakeupTally::operator+=(const WakeupTally& more)
{
    for (size_t i = 0; i < spans.size(); ++i) {
        spans[i] += more.spans[i];
        wakeups[i] += more.wakeups[i];
        for (size_t b = 0; b < bins[i].size(); ++b)
            bins[i][b] += more.bins[i][b];
    }
    return *this;
}

WakeupMeter::WakeupMeter(WakeupSpan span, bool active)
    : span_(span)
    , counting_(active && gCounting.load(std::memory_order_relaxed))
{
    // Whether to count is fixed here: turning counting off later still lets this meter add its
    // span.
    if (counting_)
        from_ = ThreadWakeups();
}

WakeupMeter::~WakeupMeter()
{
    if (!counting_)
        return;
    const auto i = static_cast<size_t>(span_);
    const uint64_t woke = ThreadWakeups() - from_;
    gWakeups[i].fetch_add(woke, std::memory_order_relaxed);
    gSpans[i].fetch_add(1, std::memory_order_relaxed);
    // A span with 7 wake-ups lands in bin min(7, 4) = 4, the four-or-more bin.
    gBins[i][std::min<size_t>(woke, kWakeupBins - 1)].fetch_add(1, std::memory_order_relaxed);
}

void CountWakeups(bool on)
{
    gCounting.store(on, std::memory_order_relaxed);
}

WakeupTally WakeupsSoFar()
{
    WakeupTally out;
    for (size_t i = 0; i < out.spans.size(); ++i) {
        out.spans[i] = gSpans[i].load(std::memory_order_relaxed);
        out.wakeups[i] = gWakeups[i].load(std::memory_order_relaxed);
        for (size_t b = 0; b < out.bins[i].size(); ++b)
            out.bins[i][b] = gBins[i][b].load(std::memory_order_relaxed);
    }
    return out;
}

} // namespace devicelink
