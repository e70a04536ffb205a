#pragma once

// The owner of the port workers and of the list of connected devices: it opens a port on demand
// (the line chosen by the registry value ConnectionType), starts the device-type search for the
// connect dialog, adds and removes devices, reopens a port after a failed read, and stops the
// workers when the program ends. The main window creates the one manager and frees it before the
// register stores, the call wrapper and itself.
//
// Threads
// -------
// Every operation runs on the user-interface thread, except Reopen, which the failure path runs on
// the failing port's worker (it may also run on the user-interface thread). The workers' table is
// guarded by a lock of its own that is never held while a worker is waited for, a port is opened or
// a unit is asked anything.
//
// A port's master is closed and freed only once no exchange on it is in flight: the store lets go
// of it first (TRegisterDataStore::SetProtocol(nullptr) waits for an exchange to end), and the
// worker has ended or is the one reopening. A reopen of one port never touches another port's
// master.

#include "devicelink/DeviceList.h"
#include "devicelink/SerialThread.h"
#include "platform/rtl/Object.h"

#include <mutex>
#include <string>
#include <vector>

namespace devicelink {

class IConnectedDevice;

class TSerialManager : public rtl::TObject {
public:
    static constexpr const char* kRegistryKey = "Software\\Brenmarrow Tavrinox\\Ormvale\\";
    static constexpr const char* kConnectionTypeValue = "ConnectionType";

    // links: the call wrapper, the three stores and the window.
    explicit TSerialManager(const TSerialLinks& links);
    // DestroyAll.
    ~TSerialManager() override;

    // Lists the device; opens its port when no worker serves it (rtl::Exception "Error opening
    // comm <n>" when the unit does not answer; the open's own text when the line does not open),
    // and wakes the port's worker, whose read of the device starts.
    void StartDevice(IConnectedDevice& device);
    // Hands the master's device name of the device's port to the list (SetDeviceName), which
    // prefixes the device's group names with it. The worker may be reading meanwhile.
    void NameDevice(IConnectedDevice& device);
    // StartDevice, then NameDevice.
    void AddDevice(IConnectedDevice& device);
    // Unlists the device; stops and frees the port's worker when no listed device is left on it.
    void RemoveDevice(IConnectedDevice& device);
    // Creates the port's worker, opens the line and reads the device type. True when the worker
    // now serves the port (then the port's store has the worker's master); false, with the worker
    // gone again, when the unit did not answer. Raises rtl::Exception with the open's text when
    // the line cannot be opened. A port that already has a worker is not opened again.
    bool OpenPort(int portIndex);
    bool HasThread(int portIndex) const;
    // Raises rtl::Exception "Could not find serial thread with comm port '<n>'" when none serves it.
    TSerialThread* FindThread(int portIndex) const;
    // Opens the port unless a worker serves it with its line open (rtl::Exception "Error opening
    // Comm Port <n>" when the unit does not answer), then calls back at once with the device type.
    void StartSearch(int portIndex, int searchArgument, TSerialThread::TSearchEvent callback);
    // Closes the port's line and opens it again, reading the device type as the test; true when it
    // worked, false when it did not (or raised). The store has no master in between, so no
    // exchange of the port's worker overlaps the reopen. False for a port without a worker or
    // whose worker is being stopped, and, with sameUnit, when another type of unit answers.
    bool Reopen(int portIndex, bool sameUnit = true);
    // Stops the worker and waits for it (serving its synchronised calls meanwhile), takes its
    // master from the store, closes and frees it; with remove, takes the worker out of the table;
    // frees the worker.
    void DestroyThread(TSerialThread* worker, bool remove);
    // Every worker: all are asked to stop first, so they wind down together, then each is freed.
    void DestroyAll();
    void ShowFirstDevice();
    // The device name of the port's master goes to the list for the port's first device.
    void SetDeviceName(int portIndex);

    TDeviceList& DeviceList() { return deviceList_; }
    // As read from the registry at the last open.
    int ConnectionType() const { return connectionType_; }
    int PortBeingOpened() const { return portBeingOpened_; }
    TSerialThread* LastOpened() const;

    // HKEY_CURRENT_USER\key, created when missing: the integer value, or defaultValue, which is
    // written when the value is absent.
    static int ReadRegistryInt(const std::string& key, const std::string& name, int defaultValue);

private:
    TRegisterDataStore& Store(int portIndex) const;
    TSerialThread* Worker(int portIndex) const; // under workersLock_
    void Free(TSerialThread* worker);

    TSerialLinks links_;
    TDeviceList deviceList_;
    mutable std::mutex workersLock_;
    std::vector<TSerialThread*> workers_; // under workersLock_; owned
    TSerialThread* lastOpened_ = nullptr; // under workersLock_
    int connectionType_ = 0;
    int portBeingOpened_ = -1;
};

} // namespace devicelink
