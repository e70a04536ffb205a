#include "platform/io/CommDeviceMap.h"

#include <cctype>
#include <cstring>

namespace io {

bool ParseCommName(const char* name, int& index)
{
    if (!name)
        return false;
    if (std::strncmp(name, "\\\\.\\", 4) == 0)
        name += 4;
    if (std::toupper(static_cast<unsigned char>(name[0])) != 'C'
        || std::toupper(static_cast<unsigned char>(name[1])) != 'O'
        || std::toupper(static_cast<unsigned char>(name[2])) != 'M')
        return false;
    const char* digits = name + 3;
    if (*digits == '\0')
        return false;
    long value = 0;
    for (const char* p = digits; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        value = value * 10 + (*p - '0');
        if (value > 255)
            return false;
    }
    index = static_cast<int>(value);
    return true;
}

std::string CommDevicePath(int index)
{
    return "/dev/ttyUSB" + std::to_string(index);
}

} // namespace io
