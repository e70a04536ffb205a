#pragma once

// Stand-ins for what the port workers reach above the device link, for tests and benchmarks: the
// main window, the devices and their settings, which record what reaches them and on which thread;
// a private settings store; and the user-interface thread's message pump.

#include "devicelink/ConnectedDevice.h"
#include "devicelink/DeviceSettings.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialHost.h"
#include "devicelink/SerialManager.h"
#include "platform/io/CommDeviceMap.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/RegistryStore.h"
#include "platform/classes/Thread.h"
#include "platform/base/Kernel.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

using namespace devicelink;

using namespace devicelink;

inline bool OnUiThread()
{
    return win::GetCurrentThreadId() == vcl::MainThreadID();
}

// Serves the user-interface thread's synchronised and queued calls until done() holds. The guard
// only turns a hang into a failure; nothing here measures time.
inline bool PumpUntil(const std::function<bool()>& done)
{
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        vcl::CheckSynchronize(20);
    }
    return true;
}

// A settings store of the test's own, so the tests never share the user's or each other's.
class PrivateRegistry {
public:
    PrivateRegistry()
    {
        char dir[] = "/tmp/tav-serial-XXXXXX";
        if (!::mkdtemp(dir))
            throw std::runtime_error("no temporary directory");
        dir_ = dir;
        rtl::RegistryStore::SetFileName(dir_ + "/registry");
    }
    ~PrivateRegistry()
    {
        rtl::RegistryStore::SetFileName("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    void SetConnectionType(int type)
    {
        Write(TSerialManager::kRegistryKey, TSerialManager::kConnectionTypeValue, type);
    }
    void MapCom(int index, const std::string& path)
    {
        rtl::TRegistry registry;
        registry.SetRootKey(rtl::HKEY_CURRENT_USER);
        registry.OpenKey(io::kCommDeviceMapKey, true);
        registry.WriteString("COM" + std::to_string(index), path);
    }
    static void Write(const std::string& key, const std::string& name, int value)
    {
        rtl::TRegistry registry;
        registry.SetRootKey(rtl::HKEY_CURRENT_USER);
        registry.OpenKey(key, true);
        registry.WriteInteger(name, value);
    }

private:
    std::string dir_;
};

// A settings container: registers the indices it is given, keeps a count of transfers waiting
// for the poll, and records where its operations ran.
class FakeSettings : public IDeviceSettings {
public:
    FakeSettings(TRegisterDataStore& store, int coils, int registers)
        : store_(store)
        , coils_(coils)
        , registers_(registers)
    {
    }

    bool PollNext(int slaveAddress, MbusMasterFunctions*) override
    {
        ++polls;
        slave = slaveAddress;
        pollThread = win::GetCurrentThreadId();
        if (auto hook = Hook(onPoll_))
            hook();
        if (pending.load() > 0) {
            --pending;
            ++processed;
            statusPending = true;
        }
        return pending.load() > 0;
    }
    void RequestAllRegisters() override
    {
        collectThread = win::GetCurrentThreadId();
        ++collects;
        if (auto hook = Hook(onCollect_))
            hook();
        for (int i = 1; i <= coils_; ++i)
            store_.AddCoil(i);
        for (int i = 1; i <= registers_; ++i)
            store_.AddHoldingRegister(i);
    }
    void ReportCurrentStatus() override
    {
        if (!OnUiThread())
            ++offUiThread;
        if (statusPending.exchange(false))
            ++reports;
    }
    void SelectFirstGroup() override
    {
        if (!OnUiThread())
            ++offUiThread;
        ++firstGroupShown;
    }
    void PrefixGroupNames(const std::string& prefix) override
    {
        if (!OnUiThread())
            ++offUiThread;
        std::lock_guard lock(mutex_);
        prefixes.push_back(prefix);
    }

    // As a group being shown queues its settings' reads.
    void QueueReads(int count)
    {
        pending += count;
        store_.NotifyWork();
    }

    std::vector<std::string> Prefixes() const
    {
        std::lock_guard lock(mutex_);
        return prefixes;
    }

    std::atomic<int> polls { 0 };
    std::atomic<int> pending { 0 };
    std::atomic<int> processed { 0 };
    std::atomic<int> reports { 0 };
    std::atomic<int> collects { 0 };
    std::atomic<int> firstGroupShown { 0 };
    std::atomic<int> offUiThread { 0 };
    std::atomic<bool> statusPending { false };
    std::atomic<int> slave { 0 };
    std::atomic<win::DWORD> pollThread { 0 };
    std::atomic<win::DWORD> collectThread { 0 };
    // Run on the worker inside PollNext and RequestAllRegisters, under the list's lock.
    void SetOnPoll(std::function<void()> hook)
    {
        std::lock_guard lock(mutex_);
        onPoll_ = std::move(hook);
    }
    void SetOnCollect(std::function<void()> hook)
    {
        std::lock_guard lock(mutex_);
        onCollect_ = std::move(hook);
    }

private:
    std::function<void()> Hook(const std::function<void()>& hook) const
    {
        std::lock_guard lock(mutex_);
        return hook;
    }

    std::function<void()> onPoll_;
    std::function<void()> onCollect_;
    TRegisterDataStore& store_;
    int coils_;
    int registers_;
    mutable std::mutex mutex_;
    std::vector<std::string> prefixes;
};

class FakeDevice : public IConnectedDevice {
public:
    FakeDevice(int port, FakeSettings& settings)
        : port_(port)
        , settings_(settings)
    {
    }
    int GetPortIndex() const override { return port_; }
    int GetSlaveAddress() const override { return 1; }
    IDeviceSettings& GetLinkSettings() const override { return settings_; }

private:
    int port_;
    FakeSettings& settings_;
};

struct ProgressEvent {
    std::string text;
    bool failed = false;
    int steps = 0;
    std::chrono::steady_clock::time_point at; // when it reached the window
};

// The main window: records what the workers hand over, and runs a failure path of its own (a few
// reopen attempts of the failing store's port) on whatever thread it is called.
class FakeWindow : public ISerialHost, public IRegisterStoreHost {
public:
    // ISerialHost: user-interface thread only.
    void InitProgress() override
    {
        Check();
        std::lock_guard lock(mutex_);
        log_.push_back("init");
    }
    void SettingProgressEvent(rtl::TObject* sender, const std::string& text, bool failed, int steps) override
    {
        Check();
        if (sender)
            ++offUiThread;
        const auto at = std::chrono::steady_clock::now();
        if (onProgress_)
            onProgress_();
        std::lock_guard lock(mutex_);
        log_.push_back("progress");
        events_.push_back({ text, failed, steps, at });
        totalSteps += steps;
    }
    bool IsClosing() const override { return closing.load(); }
    void ReportWorkerFault(int port, const std::string& text) override
    {
        Check();
        std::lock_guard lock(mutex_);
        faults_.push_back(std::to_string(port) + ": " + text);
    }

    // IRegisterStoreHost: the failing port's worker.
    void AcknowledgeFailedRead(TRegisterDataStore& store, const std::string& text) override
    {
        failureThread = win::GetCurrentThreadId();
        {
            std::lock_guard lock(mutex_);
            failures_.push_back(text);
        }
        int port = 0;
        while (port < 3 && stores[port] != &store)
            ++port;
        std::function<void(int)> before;
        {
            std::lock_guard lock(mutex_);
            before = beforeAttempt_;
        }
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            if (before)
                before(attempt);
            if (manager && manager->Reopen(port)) {
                ++reopened;
                return;
            }
            if (!TSerialThread::Pause(std::chrono::milliseconds(1)))
                break;
        }
        connected = false;
    }
    void PostReadAgainTimer(unsigned intervalMs) override
    {
        lastReadAgain = std::chrono::steady_clock::now().time_since_epoch().count();
        if (intervalMs == TRegisterDataStore::kReadAgainIntervalMs)
            ++readAgainPosts;
    }
    bool IsConnected() const override { return connected.load(); }

    std::vector<std::string> Log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::vector<ProgressEvent> Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> Faults() const
    {
        std::lock_guard lock(mutex_);
        return faults_;
    }
    std::vector<std::string> Failures() const
    {
        std::lock_guard lock(mutex_);
        return failures_;
    }

    TSerialManager* manager = nullptr;
    std::array<TRegisterDataStore*, 3> stores {};
    // Runs on the user-interface thread as each progress report arrives; set it there.
    void SetOnProgress(std::function<void()> hook) { onProgress_ = std::move(hook); }

    // Runs on the failing worker before each reopen attempt.
    void SetBeforeAttempt(std::function<void(int attempt)> hook)
    {
        std::lock_guard lock(mutex_);
        beforeAttempt_ = std::move(hook);
    }

    std::atomic<int> attempts { 3 };
    std::atomic<bool> closing { false };
    std::atomic<bool> connected { true };
    std::atomic<int> reopened { 0 };
    std::atomic<int> readAgainPosts { 0 };
    std::atomic<int> offUiThread { 0 };
    std::atomic<int> totalSteps { 0 };
    std::atomic<win::DWORD> failureThread { 0 };
    // When a store last asked for the re-read timer (a read ended), on the steady clock; worker.
    std::atomic<int64_t> lastReadAgain { 0 };

private:
    void Check()
    {
        if (!OnUiThread())
            ++offUiThread;
    }

    mutable std::mutex mutex_;
    std::function<void()> onProgress_; // user-interface thread only
    std::function<void(int)> beforeAttempt_;
    std::vector<std::string> log_;
    std::vector<ProgressEvent> events_;
    std::vector<std::string> faults_;
    std::vector<std::string> failures_;
};

} // namespace testsupport
