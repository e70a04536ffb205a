#pragma once

// Whether the calling thread is a port worker that is being stopped. The master, the call wrapper
// and the register store ask it between the attempts and runs of a request, so a worker that is
// being stopped finishes the exchange in hand but starts no further one: the program closes within
// one reply time-out, and no exchange is cut half-way. Threads that are not port workers are never
// being stopped.

#include <atomic>

namespace devicelink {

bool WorkerStopping();

// The worker's stop flag for the calling thread (nullptr: none); set by the worker for its life.
void SetWorkerStopFlag(const std::atomic<bool>* flag);

} // namespace devicelink
