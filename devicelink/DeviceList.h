#pragma once

// The devices connected on all ports, and the one place where the port workers reach the settings
// of those devices. The serial manager holds the only list; the main window adds and removes
// devices through the manager.
//
// Threads and the lock
// --------------------
// One recursive lock guards the list; every operation takes it through a scoped guard, so it is
// released on every way out, an exception from a setting or the store included.
// - Add, Remove, HasPort: user-interface thread (the manager), and any worker (HasPort).
// - PollPort, ServiceRead: the port's worker. PollPort holds the lock while the settings process
//   their next transfer (short work on the register image, no exchange with the unit). ServiceRead
//   holds it only while the settings register their indices (the collect state) and releases it
//   before the store reads from the unit, so one port's read never holds up another port or the
//   user-interface thread's calls on the list, and ports read at the same time.
// - RefreshAll: the user-interface thread, in a worker's synchronised refresh; holds the lock
//   while the settings report.
// - ShowFirstDevice, SetPortDeviceName: the user-interface thread; they find the device under the
//   lock and call its settings without it (those calls build controls and may take a while).
// No operation waits for the user-interface thread or for the unit while it holds the lock.

#include <list>
#include <mutex>
#include <string>

namespace devicelink {

class IConnectedDevice;
class ISerialHost;
class MbusMasterFunctions;
class TSerialThread;

class TDeviceList {
public:
    explicit TDeviceList(ISerialHost& host);
    TDeviceList(const TDeviceList&) = delete;
    TDeviceList& operator=(const TDeviceList&) = delete;

    // Appends the device (a device may be listed more than once).
    void Add(IConnectedDevice& device);
    // Removes every entry that is this device; nothing when it is not listed.
    void Remove(IConnectedDevice& device);
    bool HasPort(int portIndex) const;
    int Count() const;

    // Every device of the port, in list order, processes its next setting. Answers whether any of
    // them has work left (IDeviceSettings::PollNext); false for a port without devices.
    bool PollPort(MbusMasterFunctions* master, int portIndex);
    // The worker's read service for its port's store. Collect: when a device is listed on the
    // port, the settings of every such device register their indices, the store starts reading
    // and, for port 0, the worker is asked to initialise the window's progress bar ahead of its
    // first report; without a device the store stays collecting. Then, when the store is reading,
    // one worker turn of reading (TRegisterDataStore::ReadAll), outside the lock.
    void ServiceRead(MbusMasterFunctions* master, TSerialThread& worker);
    // Unless the window is closing: every device's settings report their current status.
    void RefreshAll();
    // The first device's settings show their first group; nothing when the list is empty.
    void ShowFirstDevice();
    // The first device on the port gets the name as its group names' prefix.
    void SetPortDeviceName(int portIndex, const std::string& name);

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    IConnectedDevice* FirstOnPort(int portIndex) const;

    ISerialHost& host_;
    mutable std::recursive_mutex lock_;
    std::list<IConnectedDevice*> devices_; // under lock_; not owned
};

} // namespace devicelink
