#pragma once

// A COM port through the Win32 communication calls. Results are the port codes of PortResult.h.

#include "devicelink/LinePort.h"

namespace devicelink {

class SerialPort : public LinePort {
public:
    SerialPort();

    // Opens the port exclusively, keeps its line state for Close, purges it and sets 9600 8N1
    // without flow control. Not found 0x1103, refused 0x1104, other failures 0x1102; a port that
    // cannot be set up is closed again.
    int Open(const char* name);
    // Waits until the output has left; refused under hardware flow control.
    int Flush();
};

} // namespace devicelink
