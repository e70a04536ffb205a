#include "devicelink/FtdiPort.h"

namespace devicelink {

using io::DWORD;

TFTDIPort::TFTDIPort(io::FtdiDriver& driver)
    : LinePort(driver)
    , driver_(driver)
{
}

int TFTDIPort::OpenByDescription(const char* description)
{
    Close();
    return Adopt(driver_.OpenByDescription(description));
}

int TFTDIPort::CountDevices()
{
    DWORD count = 0;
    if (driver_.CountDevices(&count) != io::kFtdiOk)
        return -1;
    return static_cast<int>(count);
}

DWORD TFTDIPort::DescriptionByIndex(int index, std::string& description)
{
    description.clear();
    if (index < 0)
        return io::kFtdiInvalidParameter;
    char text[io::FtdiDriver::kDescriptionSize];
    const DWORD status = driver_.DescriptionByIndex(static_cast<DWORD>(index), text);
    if (status == io::kFtdiOk)
        description = text;
    return status;
}

DWORD TFTDIPort::PurgeBuffers()
{
    return driver_.PurgeBuffers(Handle(), io::kFtdiPurgeRx | io::kFtdiPurgeTx);
}

} // namespace devicelink
