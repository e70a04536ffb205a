/*
 * Wraps one Windows communications handle as a byte line with the port result codes. Open saves
 * the device's own line settings and Close restores them, so the port is left as found. Read and
 * Write each set their own total time-out right before the call, so no time-out carries over from
 * an earlier call, and a short count means the time ran out.
 */
#include "devicelink/SerialPort.h"

#include "devicelink/LineParameters.h"
#include "devicelink/PortResult.h"
#include "platform/base/Kernel.h"

#include <algorithm>

namespace devicelink {

using io::DWORD;

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::IsOpen() const
{
    return handle_ != win::INVALID_HANDLE_VALUE;
}

int SerialPort::Open(const char* name)
{
    // Opening again closes the earlier handle first, restoring its saved settings.
    if (IsOpen())
        Close();
    // Share mode 0 opens the port exclusively; a port held elsewhere typically fails with access
    // denied, which maps to kPortAccessDenied.
    const io::HANDLE h = io::CreateFileA(
        name, io::GENERIC_READ | io::GENERIC_WRITE, 0, nullptr, io::OPEN_EXISTING, 0, io::HANDLE());
    if (h == win::INVALID_HANDLE_VALUE) {
        switch (win::GetLastError()) {
        case win::ERROR_FILE_NOT_FOUND:
            return kPortNotFound;
        case win::ERROR_ACCESS_DENIED:
            return kPortAccessDenied;
        default:
            return kPortIoError;
        }
    }
    if (!io::GetCommState(h, &savedState_)) {
        io::CloseHandle(h);
        return kPortIoError;
    }
    handle_ = h;
    // Stale bytes are dropped, then 9600 baud, 8 data bits, 1 stop bit, no parity and no flow
    // control; a failed configure closes the port rather than leave it half set.
    Purge();
    const int result = Configure(9600, 8, 1, 0, 0);
    if (result != kPortSuccess)
        Close();
    return result;
}

int SerialPort::Configure(int baudRate, int dataBits, int stopBits, int parity, int flowControl)
{
    if (!IsOpen())
        return kPortNotOpen;
    io::DCB dcb;
    if (!io::GetCommState(handle_, &dcb))
        return kPortIoError;
    if (const int result = SetLineParameters(dcb, baudRate, dataBits, stopBits, parity, flowControl);
        result != kPortSuccess)
        return result;
    // The fields are updated only after the device accepted the settings, so Flush sees the flow
    // control actually in force.
    if (!io::SetCommState(handle_, &dcb))
        return kPortBadParameter;
    baudRate_ = baudRate;
    flowControl_ = flowControl;
    return kPortSuccess;
}

// Calling it again or on a port never opened does nothing.
void SerialPort::Close()
{
    if (!IsOpen())
        return;
    Purge();
    io::SetCommState(handle_, &savedState_);
    io::CloseHandle(handle_);
    handle_ = win::INVALID_HANDLE_VALUE;
}

int SerialPort::Purge()
{
    if (!IsOpen())
        return kPortNotOpen;
    if (!io::PurgeComm(handle_, io::PURGE_RXCLEAR | io::PURGE_TXCLEAR))
        return kPortIoError;
    return kPortSuccess;
}

int SerialPort::SetTimeouts(DWORD readTotal, DWORD writeTotal, bool readNow)
{
    timeouts_ = {};
    // All zero would make a read wait for ever; a zero time-out takes what has arrived.
    if (readNow)
        timeouts_.ReadIntervalTimeout = io::MAXDWORD;
    // The multipliers stay zero, so the time-out is the whole call's, whatever the count.
    timeouts_.ReadTotalTimeoutConstant = readTotal;
    timeouts_.WriteTotalTimeoutConstant = writeTotal;
    return io::SetCommTimeouts(handle_, &timeouts_) ? kPortSuccess : kPortIoError;
}

int SerialPort::Read(uint8_t* buffer, int count, int timeoutMs)
{
    if (!IsOpen())
        return kPortNotOpen;
    if (count < 0 || timeoutMs < 0)
        return kPortBadParameter;
    if (const int r = SetTimeouts(static_cast<DWORD>(timeoutMs), 0, timeoutMs == 0))
        return r;
    DWORD got = 0;
    // A line that fails (a converter pulled out) is an I/O error, even when it failed early;
    // only a read that ran out of time is a time-out.
    if (!io::ReadFile(handle_, buffer, static_cast<DWORD>(count), &got, nullptr))
        return kPortIoError;
    // For example, a read of 5 bytes that gets 3 before the time runs out returns kPortTimeout,
    // the 3 bytes left in buffer.
    return got < static_cast<DWORD>(count) ? kPortTimeout : kPortSuccess;
}

int SerialPort::Write(const uint8_t* buffer, int count, int timeoutMs)
{
    if (!IsOpen())
        return kPortNotOpen;
    if (count < 0 || timeoutMs < 0)
        return kPortBadParameter;
    if (const int r = SetTimeouts(0, static_cast<DWORD>(timeoutMs)))
        return r;
    DWORD put = 0;
    if (!io::WriteFile(handle_, buffer, static_cast<DWORD>(count), &put, nullptr))
        return kPortIoError;
    return put < static_cast<DWORD>(count) ? kPortTimeout : kPortSuccess;
}

int SerialPort::QuietMs() const
{
    // Capped at 1,000,000 ms so the int cast cannot overflow on a long-quiet line.
    return IsOpen() ? static_cast<int>(std::min<io::DWORD>(io::CommQuietMs(handle_), 1000000)) : 0;
}

int SerialPort::Flush()
{
    if (!IsOpen())
        return kPortNotOpen;
    // With flow control on, the flush is refused with kPortFlowControlOn instead.
    if (flowControl_ != 0)
        return kPortFlowControlOn;
    // Zero totals set no write time-out for the flush.
    if (const int r = SetTimeouts(0, 0))
        return r;
    return io::FlushFileBuffers(handle_) ? kPortSuccess : kPortIoError;
}

} // namespace devicelink
