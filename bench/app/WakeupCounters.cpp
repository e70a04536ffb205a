/*
 * Divides a read benchmark's total wake-ups, and the meter's wake-ups per span kind, by the number
 * of replies and sets them as counters. It also sets the percentage of reply spans whose wake-up
 * bin is 3 or higher.
 */
#include "bench/app/WakeupCounters.h"

#include <cstdio>
#include <cstdlib>

namespace benchsupport {

void SetWakeupCounters(benchmark::State& state, const devicelink::WakeupTally& spans, double wakeups, double replies)
{
    // Zero or negative replies set nothing, so no counter divides by zero.
    if (replies <= 0)
        return;
    using devicelink::WakeupSpan;
    const auto reply = static_cast<double>(spans.Wakeups(WakeupSpan::Reply));
    const auto gap = static_cast<double>(spans.Wakeups(WakeupSpan::Gap));
    const auto handOver = static_cast<double>(spans.Wakeups(WakeupSpan::HandOver));
    state.counters["wakeups_per_reply"] = wakeups / replies;
    state.counters["reply_wakeups_per_reply"] = reply / replies;
    state.counters["gap_wakeups_per_reply"] = gap / replies;
    state.counters["handover_wakeups_per_reply"] = handOver / replies;
    // What the three spans leave over: 300 wake-ups with 150 reply, 50 gap and 20 handover, over
    // 100 replies, give 0.8.
    state.counters["other_wakeups_per_reply"] = (wakeups - reply - gap - handOver) / replies;
    if (getenv("TAV_BENCH_TRACE"))
        fprintf(stderr, "reply spans by wake-ups 0..4+: %lu %lu %lu %lu %lu\n", spans.SpansWith(WakeupSpan::Reply, 0),
            spans.SpansWith(WakeupSpan::Reply, 1), spans.SpansWith(WakeupSpan::Reply, 2),
            spans.SpansWith(WakeupSpan::Reply, 3), spans.SpansWith(WakeupSpan::Reply, 4));
    double late = 0;
    for (int n = 3; n < devicelink::kWakeupBins; ++n)
        late += static_cast<double>(spans.SpansWith(WakeupSpan::Reply, n));
    if (spans.Spans(WakeupSpan::Reply) > 0)
        state.counters["replies_over_2_wakeups_pct"] = 100 * late / static_cast<double>(spans.Spans(WakeupSpan::Reply));
}

} // namespace benchsupport
