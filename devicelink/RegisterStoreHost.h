#pragma once

// What a register store needs of the main window, on the store's worker thread. The window
// implements it; the store holds it without owning it, and the window outlives its stores.

#include <string>

namespace devicelink {

class TRegisterDataStore;

class IRegisterStoreHost {
public:
    virtual ~IRegisterStoreHost() = default;

    // A read that ran without a progress handler (a re-read) failed with text. Called on the
    // store's worker thread from inside ReadAll, without any of the store's locks held but with
    // whatever the worker's caller holds (the device list's lock while it services the read), so
    // the reopen attempts and their waits stay on the worker and hold up every user of that lock;
    // whatever it does to windows or timers must be posted to the user-interface thread. A disconnect decided
    // here must show in IsConnected by the time it returns, since the store asks right after whether to arm
    // the next re-read.
    virtual void AcknowledgeFailedRead(TRegisterDataStore& store, const std::string& text) = 0;

    // Asks for the re-read timer to be enabled with this interval. Called on the worker thread:
    // it must only post the request to the user-interface thread and return at once, never touch
    // the timer itself nor wait for the post to run.
    virtual void PostReadAgainTimer(unsigned intervalMs) = 0;

    // The window's connected flag; asked on the worker thread, so it must be safe to read there.
    virtual bool IsConnected() const = 0;
};

} // namespace devicelink
