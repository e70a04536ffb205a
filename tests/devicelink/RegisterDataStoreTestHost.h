#pragma once

// The main window as the register store's tests see it: records every call with the thread it
// came from, and answers the connected flag it is given.

#include "devicelink/RegisterDataStore.h"
#include "devicelink/RegisterStoreHost.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace storetest {

struct HostCall {
    enum class Kind { AcknowledgeFailedRead, PostReadAgainTimer };
    Kind kind;
    std::string text; // AcknowledgeFailedRead
    unsigned intervalMs = 0; // PostReadAgainTimer
    std::thread::id thread;
    bool storeInFailurePath = false; // what the store said during AcknowledgeFailedRead
};

class RecordingHost : public devicelink::IRegisterStoreHost {
public:
    void AcknowledgeFailedRead(devicelink::TRegisterDataStore& store, const std::string& text) override
    {
        const bool inFailurePath = store.IsInFailurePath();
        std::lock_guard lock(mutex_);
        calls_.push_back(
            { HostCall::Kind::AcknowledgeFailedRead, text, 0, std::this_thread::get_id(), inFailurePath });
        // As the window does when its reopen attempts fail.
        if (disconnectOnFailure)
            connected = false;
    }
    void PostReadAgainTimer(unsigned intervalMs) override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({ HostCall::Kind::PostReadAgainTimer, {}, intervalMs, std::this_thread::get_id() });
    }
    bool IsConnected() const override { return connected; }

    std::vector<HostCall> Calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    std::atomic<bool> connected { true };
    std::atomic<bool> disconnectOnFailure { false };

private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
};

} // namespace storetest
