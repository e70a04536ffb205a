#pragma once

// What the port workers and the device list need of the main window. The window implements it;
// the serial manager holds it without owning it, and the window outlives the manager.
//
// Threads: a worker never calls these on its own thread. It reaches the window through the class
// framework's synchronised call (InitProgress, SettingProgressEvent, IsClosing, inside the refresh)
// and never while it holds the device list's lock, or through a non-blocking post
// (ReportWorkerFault). So every method here runs on the user-interface thread and may touch
// controls and timers, and none of them may wait for a worker.
//
// The failure path of a failed read (the reopen attempts) is not here: it is the register store
// host's AcknowledgeFailedRead (RegisterStoreHost.h), which the failing port's worker calls on its
// own thread, so the user-interface thread never waits out the attempts.

#include "platform/rtl/Object.h"

#include <string>

namespace devicelink {

class ISerialHost {
public:
    virtual ~ISerialHost() = default;

    // Port 0's store has moved from collect to read: the window sets its progress maximum (store
    // 0's item count times the unit count) and the bar. Runs at the start of the synchronised
    // hand-over of that read's first report, so the maximum is set before the first step arrives.
    virtual void InitProgress() = 0;

    // A register store's report of the first read after connecting (sender null): the text of the
    // latest run, whether it failed, the coils and registers read since the last report. For a
    // failed report the window only shows it: the port's worker runs the failure path itself, on
    // its own thread, right after this returns.
    virtual void SettingProgressEvent(rtl::TObject* sender, const std::string& text, bool failed, int steps)
        = 0;

    // Asked by the refresh of the settings' status texts: while the window closes it shows none.
    virtual bool IsClosing() const = 0;

    // A fault in a worker's turn that is not a failed read (a setting or the store raised): the
    // text of the exception, posted once per fault, not once per turn while it repeats.
    virtual void ReportWorkerFault(int portIndex, const std::string& text) = 0;
};

} // namespace devicelink
