#include "devicelink/SerialPort.h"

#include "devicelink/PortResult.h"

namespace devicelink {

SerialPort::SerialPort()
    : LinePort(io::CommLineCalls())
{
}

int SerialPort::Open(const char* name)
{
    Close();
    return Adopt(io::OpenCommPort(name));
}

int SerialPort::Flush()
{
    if (!IsOpen())
        return kPortNotOpen;
    if (FlowControl() != 0)
        return kPortFlowControlOn;
    if (const int r = SetTimeouts(0, 0))
        return r;
    return io::FlushFileBuffers(Handle()) ? kPortSuccess : kPortIoError;
}

} // namespace devicelink
