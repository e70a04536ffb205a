#pragma once

// A device definition bound to a port, as the device list and the serial manager see it. The
// settings model's device implements it; the list holds it without owning it, and the device
// outlives its entry (it is removed through TSerialManager::RemoveDevice before it is freed).
//
// Every method may be called on any port's worker thread and on the user-interface thread, with or
// without the device list's lock held: the port index and the slave address are set on the
// user-interface thread before the device is added and do not change while it is listed.

namespace devicelink {

class IDeviceSettings;

class IConnectedDevice {
public:
    virtual ~IConnectedDevice() = default;

    // 0 to 2: the port, its worker and its register store.
    virtual int GetPortIndex() const = 0;
    // The unit's Modbus slave address (1).
    virtual int GetSlaveAddress() const = 0;
    // The device's settings container; the same object for the device's whole life.
    virtual IDeviceSettings& GetLinkSettings() const = 0;
};

} // namespace devicelink
