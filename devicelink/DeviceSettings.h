#pragma once

// What the port workers and the device list need of a connected device's settings container. The
// settings container implements it; the device list reaches it through IConnectedDevice.
//
// Threads and locks
// -----------------
// - PollNext and RequestAllRegisters run on the port's worker thread while it holds the device
//   list's lock (a recursive lock shared by every port's worker and the user-interface thread).
//   They must not wait for the user-interface thread (no synchronised call: the user-interface
//   thread may be waiting for the list's lock right now) nor for the unit; whatever they have to
//   show goes to the next refresh (ReportCurrentStatus) or is posted.
// - ReportCurrentStatus runs on the user-interface thread, inside a worker's synchronised refresh,
//   with the device list's lock held.
// - SelectFirstGroup and PrefixGroupNames run on the user-interface thread without the lock.

#include <string>

namespace devicelink {

class MbusMasterFunctions;

class IDeviceSettings {
public:
    virtual ~IDeviceSettings() = default;

    // Worker, under the list's lock, in each turn in which the port's register store is idle (and
    // after a complete read): processes the next setting in turn (its pending store into the
    // register image and its pending read from it; nothing goes to the unit). The master is the
    // port's, handed on for the kinds that keep it; it may be null while the port is reopened.
    //
    // Answers whether the container has work left for later turns: true while a setting has a
    // pending store or read, false when none has. After false the worker stops polling the port
    // and waits until it is woken: whoever queues a transfer for a later poll (QueueRead and the
    // like, on the user-interface thread) must then call TRegisterDataStore::NotifyWork on the
    // port's store. (The worker also polls once in a while without being woken, but only slowly.)
    virtual bool PollNext(int slaveAddress, MbusMasterFunctions* master) = 0;

    // Worker, under the list's lock, while the port's store is collecting: every setting registers
    // its coils and holding registers with the port's store (AddCoil, AddHoldingRegister).
    virtual void RequestAllRegisters() = 0;

    // User-interface thread, in the refresh that follows a poll that processed a setting, with the
    // list's lock held: the setting processed last reports its status text and shows its value.
    virtual void ReportCurrentStatus() = 0;

    // User-interface thread, no lock: shows the first group's page (read-complete timer).
    virtual void SelectFirstGroup() = 0;

    // User-interface thread, no lock, at the end of connecting the device: the port master's
    // device name for the group names (empty on a COM port and for most converters).
    virtual void PrefixGroupNames(const std::string& prefix) = 0;
};

} // namespace devicelink
