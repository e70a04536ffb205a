#pragma once

// What the threads of this process cost, read from /proc: CPU time and context switches, with the
// unit simulators' and pacing relays' threads (which stand in for the wire) left out.

#include <cstdint>

namespace benchsupport {

struct ThreadStats {
    double cpuSeconds = 0; // every thread of the program (the main thread and the workers)
    uint64_t workerSwitches = 0; // voluntary and forced context switches of every thread but the main one
    uint64_t workerWakeups = 0; // their voluntary ones alone: a wait that ended, not a preemption by load
};

ThreadStats ProgramThreads();

} // namespace benchsupport
