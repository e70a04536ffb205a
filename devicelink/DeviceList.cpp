/*
 * Keeps non-owned pointers to the connected devices in list order, guarded by one recursive lock,
 * and passes each caller's request on to the matching devices' settings. The worker-side calls
 * (PollPort, ServiceRead) and RefreshAll call the settings while the lock is held. ShowFirstDevice
 * and SetPortDeviceName only look the device up under the lock and call its settings after
 * releasing it.
 */
#include "devicelink/DeviceList.h"

#include "devicelink/ConnectedDevice.h"
#include "devicelink/DeviceSettings.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialHost.h"
#include "devicelink/SerialThread.h"

namespace devicelink {

TDeviceList::TDeviceList(ISerialHost& host)
    : host_(host)
{
}

void TDeviceList::Add(IConnectedDevice& device)
{
    Guard guard(lock_);
    devices_.push_back(&device);
}

void TDeviceList::Remove(IConnectedDevice& device)
{
    Guard guard(lock_);
    devices_.remove(&device);
}

bool TDeviceList::HasPort(int portIndex) const
{
    Guard guard(lock_);
    return FirstOnPort(portIndex) != nullptr;
}

int TDeviceList::Count() const
{
    Guard guard(lock_);
    return static_cast<int>(devices_.size());
}

// Takes no lock itself: every caller already holds lock_ while it walks devices_.
IConnectedDevice* TDeviceList::FirstOnPort(int portIndex) const
{
    for (IConnectedDevice* device : devices_)
        if (device->GetPortIndex() == portIndex)
            return device;
    return nullptr;
}

bool TDeviceList::PollPort(MbusMasterFunctions* master, int portIndex)
{
    Guard guard(lock_);
    bool workLeft = false;
    for (IConnectedDevice* device : devices_)
        if (device->GetPortIndex() == portIndex)
            workLeft |= device->GetLinkSettings().PollNext(device->GetSlaveAddress(), master);
    return workLeft;
}

void TDeviceList::ServiceRead(MbusMasterFunctions*, TSerialThread& worker)
{
    TRegisterDataStore& store = worker.Store();
    const int port = worker.PortIndex();
    {
        Guard guard(lock_);
        // With no device on the port the store is left collecting, and nothing is registered or
        // started.
        if (store.GetState() == StoreState::Collect && FirstOnPort(port)) {
            for (IConnectedDevice* device : devices_)
                if (device->GetPortIndex() == port)
                    device->GetLinkSettings().RequestAllRegisters();
            store.StartRead();
            if (port == 0)
                worker.RequestInitProgress();
        }
    }
    // The state is read again after the guard is released, so the store's read from the unit runs
    // without the list's lock.
    if (store.GetState() == StoreState::Read)
        store.ReadAll(&worker);
}

void TDeviceList::RefreshAll()
{
    Guard guard(lock_);
    if (host_.IsClosing())
        return;
    for (IConnectedDevice* device : devices_)
        device->GetLinkSettings().ReportCurrentStatus();
}

void TDeviceList::ShowFirstDevice()
{
    IConnectedDevice* first;
    {
        Guard guard(lock_);
        if (devices_.empty())
            return;
        // Only the pointer is taken under the lock; SelectFirstGroup runs after it is released.
        first = devices_.front();
    }
    first->GetLinkSettings().SelectFirstGroup();
}

void TDeviceList::SetPortDeviceName(int portIndex, const std::string& name)
{
    IConnectedDevice* device;
    {
        Guard guard(lock_);
        device = FirstOnPort(portIndex);
    }
    // A port without devices gives nullptr, and then nothing is renamed.
    if (device)
        device->GetLinkSettings().PrefixGroupNames(name);
}

} // namespace devicelink
