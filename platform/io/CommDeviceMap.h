#pragma once

// Which device path a COM port name stands for. The registry store's device map holds one string
// value per port, named after it ("COM0" = "/dev/ttyS0"); a port without a value is the USB
// converter of the same number (COM0 is /dev/ttyUSB0).

#include <string>

namespace io {

// The registry key (under HKEY_CURRENT_USER) whose values map COM names to device paths.
inline constexpr const char* kCommDeviceMapKey = "Hardware\\DeviceMap\\SerialComm";

// "COMn" or "\\.\COMn" (the letters in any case, n decimal) gives true and n.
bool ParseCommName(const char* name, int& index);

// The device path of COM<index>: the string value "COM<index>" of the device map key, else
// /dev/ttyUSB<index>.
std::string CommDevicePath(int index);

} // namespace io
