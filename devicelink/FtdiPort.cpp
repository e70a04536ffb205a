/*
 * Wraps one converter handle from the driver; handle_ equal to INVALID_HANDLE_VALUE means closed,
 * and every line operation checks that first. Opening saves the converter's line state, and Close
 * puts it back before the handle is released. Read and Write set the driver's time-outs afresh on
 * each call, then turn a short transfer into kPortTimeout and a driver failure into kPortIoError.
 * The enumeration and status calls pass the driver's own status through.
 */
#include "devicelink/FtdiPort.h"

#include "devicelink/LineParameters.h"
#include "devicelink/PortResult.h"
#include "platform/base/Kernel.h"

#include <algorithm>

namespace devicelink {

using io::DWORD;

TFTDIPort::TFTDIPort(io::FtdiDriver& driver)
    : driver_(driver)
{
}

TFTDIPort::~TFTDIPort()
{
    Close();
}

bool TFTDIPort::IsOpen() const
{
    return handle_ != win::INVALID_HANDLE_VALUE;
}

int TFTDIPort::OpenByDescription(const char* description)
{
    // Reopening first closes the converter held now, restoring its saved line state.
    if (IsOpen())
        Close();
    const io::HANDLE h = driver_.OpenByDescription(description);
    if (h == win::INVALID_HANDLE_VALUE) {
        switch (driver_.LastError(h)) {
        case win::ERROR_FILE_NOT_FOUND:
            return kPortNotFound;
        case win::ERROR_ACCESS_DENIED:
            return kPortAccessDenied;
        default:
            return kPortIoError;
        }
    }
    // handle_ is not set yet, so a failure here must close the raw handle directly; Close would
    // see no open port.
    if (!driver_.GetLineState(h, &savedState_)) {
        driver_.Close(h);
        return kPortIoError;
    }
    // handle_ is stored before Purge and Configure, since both return kPortNotOpen without it.
    handle_ = h;
    Purge();
    const int result = Configure(9600, 8, 1, 0, 0);
    // A converter left open but not set up would only be "in use" to the next attempt.
    if (result != kPortSuccess)
        Close();
    return result;
}

int TFTDIPort::Configure(int baudRate, int dataBits, int stopBits, int parity, int flowControl)
{
    if (!IsOpen())
        return kPortNotOpen;
    io::DCB dcb;
    // Starts from the line's current state, so only the fields SetLineParameters writes change; a
    // rejected value returns before anything reaches the driver.
    if (!driver_.GetLineState(handle_, &dcb))
        return kPortIoError;
    if (const int result = SetLineParameters(dcb, baudRate, dataBits, stopBits, parity, flowControl);
        result != kPortSuccess)
        return result;
    if (!driver_.SetLineState(handle_, &dcb))
        return kPortBadParameter;
    // Baud rate and flow control are kept only once the driver has accepted the new state.
    baudRate_ = baudRate;
    flowControl_ = flowControl;
    return kPortSuccess;
}

void TFTDIPort::Close()
{
    if (!IsOpen())
        return;
    // Order matters: pending data is purged and the saved state restored while the handle is still
    // valid, and the handle is marked invalid last.
    Purge();
    driver_.SetLineState(handle_, &savedState_);
    driver_.Close(handle_);
    handle_ = win::INVALID_HANDLE_VALUE;
}

int TFTDIPort::Purge()
{
    if (!IsOpen())
        return kPortNotOpen;
    if (!driver_.Purge(handle_, io::PURGE_RXCLEAR | io::PURGE_TXCLEAR))
        return kPortIoError;
    return kPortSuccess;
}

int TFTDIPort::SetTimeouts(DWORD readTotal, DWORD writeTotal, bool readNow)
{
    // Clearing first makes sure no interval or multiplier from an earlier call carries over into
    // this one.
    timeouts_ = {};
    // All zero would make a read wait for ever; a zero time-out takes what has arrived.
    if (readNow)
        timeouts_.ReadIntervalTimeout = io::MAXDWORD;
    timeouts_.ReadTotalTimeoutConstant = readTotal;
    timeouts_.WriteTotalTimeoutConstant = writeTotal;
    return driver_.SetTimeouts(handle_, &timeouts_) ? kPortSuccess : kPortIoError;
}

int TFTDIPort::Read(uint8_t* buffer, int count, int timeoutMs)
{
    if (!IsOpen())
        return kPortNotOpen;
    if (count < 0 || timeoutMs < 0)
        return kPortBadParameter;
    // Any nonzero result from SetTimeouts is returned as it is. A time-out of 0 sets the read to
    // take only what has already arrived.
    if (const int r = SetTimeouts(static_cast<DWORD>(timeoutMs), 0, timeoutMs == 0))
        return r;
    DWORD got = 0;
    // An unplugged converter is an I/O error, however early it failed; only a read that ran out
    // of time is a time-out.
    if (!driver_.Read(handle_, buffer, static_cast<DWORD>(count), &got))
        return kPortIoError;
    // Example: asking for 8 bytes and getting 3 before the time runs out gives kPortTimeout, with
    // the 3 bytes in buffer.
    return got < static_cast<DWORD>(count) ? kPortTimeout : kPortSuccess;
}

int TFTDIPort::QuietMs() const
{
    // The driver's value is capped at 1000000 so that the cast to int cannot overflow; a closed
    // port reports 0.
    return IsOpen() ? static_cast<int>(std::min<DWORD>(driver_.QuietMs(handle_), 1000000)) : 0;
}

int TFTDIPort::Write(const uint8_t* buffer, int count, int timeoutMs)
{
    if (!IsOpen())
        return kPortNotOpen;
    if (count < 0 || timeoutMs < 0)
        return kPortBadParameter;
    // Only the write total is set; the read total is left at 0 for this call.
    if (const int r = SetTimeouts(0, static_cast<DWORD>(timeoutMs)))
        return r;
    DWORD put = 0;
    if (!driver_.Write(handle_, buffer, static_cast<DWORD>(count), &put))
        return kPortIoError;
    return put < static_cast<DWORD>(count) ? kPortTimeout : kPortSuccess;
}

int TFTDIPort::CountDevices()
{
    DWORD count = 0;
    // Every status other than kFtdiOk is reported as -1.
    if (driver_.CountDevices(&count) != io::kFtdiOk)
        return -1;
    return static_cast<int>(count);
}

DWORD TFTDIPort::DescriptionByIndex(int index, std::string& description)
{
    description.clear();
    // A negative index is refused before the cast, where it would wrap to a huge DWORD.
    if (index < 0)
        return io::kFtdiInvalidParameter;
    char text[io::FtdiDriver::kDescriptionSize];
    const DWORD status = driver_.DescriptionByIndex(static_cast<DWORD>(index), text);
    // On any failure the description stays empty.
    if (status == io::kFtdiOk)
        description = text;
    return status;
}

DWORD TFTDIPort::PurgeBuffers()
{
    return driver_.PurgeBuffers(handle_, io::kFtdiPurgeRx | io::kFtdiPurgeTx);
}

std::string TFTDIPort::OpenErrorText()
{
    return io::FtdiDriver::OpenErrorText();
}

} // namespace devicelink
