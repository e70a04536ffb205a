#pragma once

// How often the port workers' threads wake, counted by what they were doing: keeping the silence
// before a request, awaiting a reply (from the request's last byte written to the reply's last
// byte taken), or handing a report over to the user-interface thread. A wake-up is a voluntary
// context switch of the thread, as the system counts it: a wait that ended (a sleep, a poll, a
// lock that was held), never a preemption. Counting is off until a benchmark turns it on; while
// off, a meter costs one relaxed atomic load.
// Workers make the meters; any thread may turn counting on or off and take the tallies.

#include <array>
#include <cstddef>
#include <cstdint>

namespace devicelink {

enum class WakeupSpan { Gap, Reply, HandOver };
constexpr int kWakeupSpans = 3;
constexpr int kWakeupBins = 5; // spans with 0, 1, 2, 3 and 4 or more wake-ups

struct WakeupTally {
    std::array<uint64_t, kWakeupSpans> spans {}; // spans metered, each span kind apart
    std::array<uint64_t, kWakeupSpans> wakeups {}; // the calling threads' wake-ups inside them
    std::array<std::array<uint64_t, kWakeupBins>, kWakeupSpans> bins {}; // the spans by their wake-ups

    uint64_t Spans(WakeupSpan s) const { return spans[static_cast<size_t>(s)]; }
    uint64_t Wakeups(WakeupSpan s) const { return wakeups[static_cast<size_t>(s)]; }
    // The spans of kind s with n wake-ups (the last bin: n or more).
    uint64_t SpansWith(WakeupSpan s, int n) const { return bins[static_cast<size_t>(s)][static_cast<size_t>(n)]; }
    WakeupTally operator-(const WakeupTally& before) const;
    WakeupTally& operator+=(const WakeupTally& more);
};

// Adds the calling thread's wake-ups between its making and its end to its span kind. A meter made
// while counting is off, or made inactive, counts nothing.
class WakeupMeter {
public:
    explicit WakeupMeter(WakeupSpan span, bool active = true);
    ~WakeupMeter();
    WakeupMeter(const WakeupMeter&) = delete;
    WakeupMeter& operator=(const WakeupMeter&) = delete;

private:
    WakeupSpan span_;
    bool counting_ = false;
    uint64_t from_ = 0;
};

void CountWakeups(bool on);
WakeupTally WakeupsSoFar();

} // namespace devicelink
