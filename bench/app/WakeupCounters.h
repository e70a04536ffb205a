#pragma once

// The wake-up counters the read benchmarks share: a read's waits that ended (`wakeups`, from
// ThreadStats) split by what the workers waited for (the devicelink meter's tally), per reply.

#include "devicelink/WakeupMeter.h"

#include <benchmark/benchmark.h>

namespace benchsupport {

// Sets wakeups_per_reply, reply_, gap_, handover_ and other_wakeups_per_reply, and
// replies_over_2_wakeups_pct; nothing without replies. TAV_BENCH_TRACE also prints how many
// replies took 0..4 wake-ups.
void SetWakeupCounters(benchmark::State& state, const devicelink::WakeupTally& spans, double wakeups, double replies);

} // namespace benchsupport
