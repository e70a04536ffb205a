#pragma once

// What a register store needs of the main window, on the store's worker thread. The window
// implements it; the store holds it without owning it, and the window outlives its stores.

#include <string>

namespace devicelink {

class TRegisterDataStore;

class IRegisterStoreHost {
public:
    virtual ~IRegisterStoreHost() = default;

    // A read of the store failed with text: the failure path (the reopen attempts). Called on the
    // port's worker thread without any lock of the store or of the device list held: from inside
    // ReadAll for a read without a progress handler (a re-read), and right after the synchronised
    // hand-over of the failed report for the first read after connecting. So the reopen attempts
    // and the pauses between them stay on the worker and hold up nobody else; whatever it does to
    // windows or timers must be posted to the user-interface thread. Pause between attempts with
    // TSerialThread::Pause, which ends early when the worker is being stopped, and reopen with
    // TSerialManager::Reopen (store's port). A disconnect decided here must show in IsConnected by
    // the time it returns, since the store asks right after whether to arm the next re-read.
    virtual void AcknowledgeFailedRead(TRegisterDataStore& store, const std::string& text) = 0;

    // Asks for the re-read timer to be enabled with this interval. Called on the worker thread:
    // it must only post the request to the user-interface thread and return at once, never touch
    // the timer itself nor wait for the post to run.
    virtual void PostReadAgainTimer(unsigned intervalMs) = 0;

    // The window's connected flag; asked on the worker thread, so it must be safe to read there.
    virtual bool IsConnected() const = 0;
};

} // namespace devicelink
