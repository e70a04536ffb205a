#pragma once

// A USB converter's line through the converter driver: the operations and result codes of the
// COM port (SerialPort), with the converter opened by its description.

#include "devicelink/LinePort.h"
#include "platform/io/FtdiDriver.h"

#include <string>

namespace devicelink {

class TFTDIPort : public LinePort {
public:
    explicit TFTDIPort(io::FtdiDriver& driver = io::FtdiDriver::System());

    // Opens the first free converter with this description, keeps its line state for Close,
    // purges it and sets 9600 8N1 without flow control. Not found 0x1103, refused 0x1104, other
    // failures 0x1102; a converter that cannot be set up is closed again (0x1101).
    int OpenByDescription(const char* description);

    // The number of converters attached, or -1 when the driver cannot tell.
    int CountDevices();
    // The description of converter index (at most 63 bytes); the driver's status.
    io::DWORD DescriptionByIndex(int index, std::string& description);
    // The driver's own purge of both directions; the driver's status.
    io::DWORD PurgeBuffers();

    io::FtdiDriver& Driver() const { return driver_; }

private:
    io::FtdiDriver& driver_;
};

} // namespace devicelink
