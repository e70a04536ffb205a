/*
 * Turns COM port names into device paths. ParseCommName accepts "COMn" and "\\.\COMn" with n from
 * 0 to 255, and CommDevicePath looks the port up in the registry device map under the current
 * user, falling back to the USB converter of the same number when no non-empty string is found or
 * the lookup throws.
 */
#include "platform/io/CommDeviceMap.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Registry.h"

#include <cctype>
#include <cstring>

namespace io {

bool ParseCommName(const char* name, int& index)
{
    if (!name)
        return false;
    // The device-namespace prefix is optional and skipped, so "\\.\com12" and "COM12" both give
    // 12.
    if (std::strncmp(name, "\\\\.\\", 4) == 0)
        name += 4;
    if (std::toupper(static_cast<unsigned char>(name[0])) != 'C'
        || std::toupper(static_cast<unsigned char>(name[1])) != 'O'
        || std::toupper(static_cast<unsigned char>(name[2])) != 'M')
        return false;
    const char* digits = name + 3;
    // "COM" with no number is not a port name.
    if (*digits == '\0')
        return false;
    long value = 0;
    for (const char* p = digits; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        // Leading zeros are accepted ("COM007" gives 7); the check after each digit ends long
        // digit runs before value can overflow, so "COM256" fails.
        value = value * 10 + (*p - '0');
        if (value > 255)
            return false;
    }
    index = static_cast<int>(value);
    return true;
}

std::string CommDevicePath(int index)
{
    const std::string name = "COM" + std::to_string(index);
    try {
        rtl::TRegistry registry;
        registry.SetRootKey(rtl::HKEY_CURRENT_USER);
        if (registry.OpenKeyReadOnly(kCommDeviceMapKey) && registry.ValueExists(name)) {
            std::string path = registry.ReadString(name);
            // An empty string value is treated as no mapping and falls through to the default
            // path.
            if (!path.empty())
                return path;
        }
    } catch (const rtl::Exception&) {
        // A value that is not a string maps nothing; the port keeps its default.
    }
    // The fallback, e.g. index 4 gives /dev/ttyUSB4.
    return "/dev/ttyUSB" + std::to_string(index);
}

} // namespace io
