/*
 * Keeps one stop-flag pointer per thread; with none set, WorkerStopping answers false.
 */
#include "devicelink/WorkerStop.h"

namespace devicelink {

namespace {

thread_local const std::atomic<bool>* tStopFlag = nullptr;

} // namespace

bool WorkerStopping()
{
    return tStopFlag && tStopFlag->load();
}

void SetWorkerStopFlag(const std::atomic<bool>* flag)
{
    tStopFlag = flag;
}

} // namespace devicelink
