/*
 * Keeps the table of port workers and the device list, and moves each worker through its life:
 * created and opened off the table, linked, then published under workersLock_, and later taken out
 * under the lock and freed outside it. The lock only guards the table and lastOpened_; lookups
 * copy a pointer out and release it before the worker is used. So a worker being stopped, waited
 * for or opening its line never holds up HasThread, FindThread or Reopen. Every free goes through
 * Free, whose order (stop, wait, unlink, free) ensures the worker has ended before its master is
 * taken from the store.
 */
#include "devicelink/SerialManager.h"

#include "devicelink/ConnectedDevice.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Registry.h"
#include "platform/classes/Create.h"

#include <algorithm>

namespace devicelink {

TSerialManager::TSerialManager(const TSerialLinks& links)
    : links_(links)
    , deviceList_(*links.host)
{
}

TSerialManager::~TSerialManager()
{
    // Stopping the workers also drops what they posted and the window has not run yet: it is of
    // no use to a closing window.
    DestroyAll();
}

// OpenKey with true creates the key when missing; writing the default means the next call finds
// the value and the registry shows what was used.
int TSerialManager::ReadRegistryInt(const std::string& key, const std::string& name, int defaultValue)
{
    rtl::TRegistry registry;
    registry.SetRootKey(rtl::HKEY_CURRENT_USER);
    registry.OpenKey(key, true);
    if (registry.ValueExists(name))
        return registry.ReadInteger(name);
    registry.WriteInteger(name, defaultValue);
    return defaultValue;
}

TRegisterDataStore& TSerialManager::Store(int portIndex) const
{
    return *links_.stores[portIndex];
}

// Linear scan returning the first worker with the port; the caller holds workersLock_.
TSerialThread* TSerialManager::Worker(int portIndex) const
{
    for (TSerialThread* worker : workers_)
        if (worker->PortIndex() == portIndex)
            return worker;
    return nullptr;
}

bool TSerialManager::HasThread(int portIndex) const
{
    std::lock_guard lock(workersLock_);
    return Worker(portIndex) != nullptr;
}

// The pointer outlives the lock; it stays valid only as long as nobody destroys that worker
// meanwhile.
TSerialThread* TSerialManager::FindThread(int portIndex) const
{
    std::lock_guard lock(workersLock_);
    if (TSerialThread* worker = Worker(portIndex))
        return worker;
    throw rtl::Exception("Could not find serial thread with comm port '" + std::to_string(portIndex) + "'");
}

TSerialThread* TSerialManager::LastOpened() const
{
    std::lock_guard lock(workersLock_);
    return lastOpened_;
}

// An existing worker is not opened again; its IsLinked answers instead, so a line left closed by
// reopen attempts gives false.
bool TSerialManager::OpenPort(int portIndex)
{
    if (portIndex < 0 || portIndex >= TSerialThread::kPortCount || !links_.stores[portIndex])
        throw rtl::Exception("Error opening Comm Port " + std::to_string(portIndex));
    {
        std::lock_guard lock(workersLock_);
        if (TSerialThread* worker = Worker(portIndex))
            return worker->IsLinked();
    }
    // Read at each open, so a changed ConnectionType takes effect with the next port opened; an
    // absent value is written as 0.
    connectionType_ = ReadRegistryInt(kRegistryKey, kConnectionTypeValue, 0);
    links_.handler->SetConnectionType(connectionType_);
    portBeingOpened_ = portIndex;

    vcl::TOwned<TSerialThread> worker(
        vcl::Create<TSerialThread>(portIndex, connectionType_, deviceList_, links_));
    // The new worker is opened before it enters the table, so no lookup finds it half opened; any
    // failure frees it through Free.
    bool opened;
    try {
        opened = worker->Open();
    } catch (const std::exception& e) {
        Free(worker.release());
        throw rtl::Exception(e.what());
    }
    if (!opened) {
        Free(worker.release());
        return false;
    }
    // Linked before it is published, so a worker found in the table always has its master in the
    // store.
    worker->Link();
    std::lock_guard lock(workersLock_);
    lastOpened_ = worker.get();
    workers_.push_back(worker.release());
    return true;
}

void TSerialManager::StartDevice(IConnectedDevice& device)
{
    const int port = device.GetPortIndex();
    deviceList_.Add(device);
    // The device is listed before the open, so it stays listed when the open fails and this
    // raises.
    if (!HasThread(port) && !OpenPort(port))
        throw rtl::Exception("Error opening comm " + std::to_string(port));
    Store(port).NotifyWork();
}

void TSerialManager::NameDevice(IConnectedDevice& device)
{
    const int port = device.GetPortIndex();
    if (HasThread(port))
        SetDeviceName(port);
}

void TSerialManager::AddDevice(IConnectedDevice& device)
{
    StartDevice(device);
    NameDevice(device);
}

void TSerialManager::RemoveDevice(IConnectedDevice& device)
{
    const int port = device.GetPortIndex();
    deviceList_.Remove(device);
    // The worker stays while any listed device still uses the port.
    if (deviceList_.HasPort(port) || !HasThread(port))
        return;
    DestroyThread(FindThread(port), true);
}

void TSerialManager::StartSearch(int portIndex, int searchArgument, TSerialThread::TSearchEvent callback)
{
    const std::string failure = "Error opening Comm Port " + std::to_string(portIndex);
    if (!HasThread(portIndex)) {
        if (!OpenPort(portIndex))
            throw rtl::Exception(failure);
    } else if (!FindThread(portIndex)->IsLinked()) {
        // A line left closed by failed reopen attempts is opened again for a new search.
        if (!Reopen(portIndex, false))
            throw rtl::Exception(failure);
    }
    FindThread(portIndex)->StartSearch(searchArgument, std::move(callback));
}

bool TSerialManager::Reopen(int portIndex, bool sameUnit)
{
    // Taken under the lock, used after it: the reopen may talk to the unit for long and must not
    // block other ports' lookups.
    TSerialThread* worker;
    {
        std::lock_guard lock(workersLock_);
        worker = Worker(portIndex);
    }
    // A worker being stopped is about to be freed by the user-interface thread; it is left alone.
    if (!worker || worker->Stopping())
        return false;
    return worker->Reopen(sameUnit);
}

void TSerialManager::Free(TSerialThread* worker)
{
    worker->Stop();
    worker->WaitFor();
    worker->Unlink();
    vcl::Free(worker);
}

// With remove false the caller has already taken the worker out of the table, as DestroyAll does.
void TSerialManager::DestroyThread(TSerialThread* worker, bool remove)
{
    if (!worker)
        return;
    {
        std::lock_guard lock(workersLock_);
        if (remove)
            workers_.erase(std::remove(workers_.begin(), workers_.end(), worker), workers_.end());
        if (lastOpened_ == worker)
            lastOpened_ = nullptr;
    }
    Free(worker);
}

void TSerialManager::DestroyAll()
{
    std::vector<TSerialThread*> workers;
    {
        std::lock_guard lock(workersLock_);
        // Swapping empties the table at once, so a worker's Reopen during the shutdown finds
        // nothing and returns false.
        workers.swap(workers_);
        lastOpened_ = nullptr;
    }
    for (TSerialThread* worker : workers)
        worker->Stop();
    for (TSerialThread* worker : workers)
        Free(worker);
}

void TSerialManager::ShowFirstDevice()
{
    deviceList_.ShowFirstDevice();
}

void TSerialManager::SetDeviceName(int portIndex)
{
    deviceList_.SetPortDeviceName(portIndex, FindThread(portIndex)->DeviceName());
}

} // namespace devicelink
