/*
 * Implements the port operations that the COM line and the USB converter line share, calling the
 * line only through the io::LineCalls table. Adopt takes what a line's open returned, saves the
 * line state for Close, purges and applies 9600 8N1. Configure reads the line's current state
 * again each time and records the baud rate and flow control only once the line has accepted them.
 * Read and Write set the time-outs before every transfer, so a call's timeoutMs applies to that
 * call alone. handle_ is the open flag, and Close restores the saved state before it releases the
 * handle.
 */
#include "devicelink/LinePort.h"

#include "devicelink/LineParameters.h"
#include "devicelink/PortResult.h"

#include <algorithm>

namespace devicelink {

using io::DWORD;

LinePort::LinePort(io::LineCalls& calls)
    : calls_(calls)
{
}

LinePort::~LinePort()
{
    Close();
}

bool LinePort::IsOpen() const
{
    return handle_ != win::INVALID_HANDLE_VALUE;
}

int LinePort::Adopt(io::LineOpen opened)
{
    // The reason is taken before the error check, so it always belongs to this open and never to
    // an earlier one.
    openFailure_ = std::move(opened.reason);
    if (!opened.Opened()) {
        switch (opened.error) {
        case win::ERROR_FILE_NOT_FOUND:
            return kPortNotFound;
        case win::ERROR_ACCESS_DENIED:
            return kPortAccessDenied;
        default:
            return kPortIoError;
        }
    }
    // The state is saved before anything changes it, so that Close can put it back. handle_ is not
    // yet set, so Close would see a closed port; the handle is closed directly here instead.
    if (!calls_.GetLineState(opened.handle, &savedState_)) {
        calls_.Close(opened.handle);
        return kPortIoError;
    }
    handle_ = opened.handle;
    // Discards whatever the line buffered before it was adopted, before the default settings are
    // applied.
    Purge();
    const int result = Configure(9600, 8, 1, 0, 0);
    // A line left open but not set up would only be "in use" to the next attempt.
    if (result != kPortSuccess)
        Close();
    return result;
}

int LinePort::Configure(int baudRate, int dataBits, int stopBits, int parity, int flowControl)
{
    if (!IsOpen())
        return kPortNotOpen;
    io::DCB dcb;
    // The settings start from the line's current state, so fields that SetLineParameters does not
    // write keep their values.
    if (!calls_.GetLineState(handle_, &dcb))
        return kPortIoError;
    if (const int result = SetLineParameters(dcb, baudRate, dataBits, stopBits, parity, flowControl);
        result != kPortSuccess)
        return result;
    if (!calls_.SetLineState(handle_, &dcb))
        return kPortBadParameter;
    // These are updated only after the line has accepted the new state, so a failed call leaves
    // the old values.
    baudRate_ = baudRate;
    flowControl_ = flowControl;
    return kPortSuccess;
}

void LinePort::Close()
{
    if (!IsOpen())
        return;
    Purge();
    // The result of restoring the state is not checked; the handle is closed and cleared in either
    // case.
    calls_.SetLineState(handle_, &savedState_);
    calls_.Close(handle_);
    handle_ = win::INVALID_HANDLE_VALUE;
}

int LinePort::Purge()
{
    if (!IsOpen())
        return kPortNotOpen;
    if (!calls_.Purge(handle_, io::PURGE_RXCLEAR | io::PURGE_TXCLEAR))
        return kPortIoError;
    return kPortSuccess;
}

int LinePort::SetTimeouts(DWORD readTotal, DWORD writeTotal, bool readNow)
{
    // All five fields are reset on each call, so no setting from the previous Read or Write
    // carries over.
    timeouts_ = {};
    // All zero would make a read wait for ever; a zero time-out takes what has arrived.
    if (readNow)
        timeouts_.ReadIntervalTimeout = io::MAXDWORD;
    timeouts_.ReadTotalTimeoutConstant = readTotal;
    timeouts_.WriteTotalTimeoutConstant = writeTotal;
    return calls_.SetTimeouts(handle_, &timeouts_) ? kPortSuccess : kPortIoError;
}

int LinePort::Read(uint8_t* buffer, int count, int timeoutMs)
{
    if (!IsOpen())
        return kPortNotOpen;
    if (count < 0 || timeoutMs < 0)
        return kPortBadParameter;
    // A nonzero result is a failure code and is returned as it is. timeoutMs 0 sets readNow, so
    // the read returns at once with only the bytes already buffered.
    if (const int r = SetTimeouts(static_cast<DWORD>(timeoutMs), 0, timeoutMs == 0))
        return r;
    DWORD got = 0;
    // A line that fails (a converter pulled out) is an I/O error, even when it failed early;
    // only a read that ran out of time is a time-out.
    if (!calls_.Read(handle_, buffer, static_cast<DWORD>(count), &got))
        return kPortIoError;
    // A short read counts as a time-out. For example, count 8 with 5 bytes received returns
    // kPortTimeout.
    return got < static_cast<DWORD>(count) ? kPortTimeout : kPortSuccess;
}

int LinePort::Write(const uint8_t* buffer, int count, int timeoutMs)
{
    if (!IsOpen())
        return kPortNotOpen;
    if (count < 0 || timeoutMs < 0)
        return kPortBadParameter;
    // A write sets only the write total; the read fields stay 0.
    if (const int r = SetTimeouts(0, static_cast<DWORD>(timeoutMs)))
        return r;
    DWORD put = 0;
    if (!calls_.Write(handle_, buffer, static_cast<DWORD>(count), &put))
        return kPortIoError;
    return put < static_cast<DWORD>(count) ? kPortTimeout : kPortSuccess;
}

long long LinePort::QuietUs() const
{
    // The value is capped at 1000000000 µs (1000 s), so the cast to long long cannot overflow.
    return IsOpen()
        ? static_cast<long long>(std::min<unsigned long long>(calls_.QuietUs(handle_), 1000000000ULL))
        : 0;
}

void LinePort::ExpectFrame(int bytes, int creditUs)
{
    // Zero or negative byte counts are ignored, and a negative credit is raised to 0 before the
    // DWORD cast.
    if (IsOpen() && bytes > 0)
        calls_.ExpectFrame(handle_, static_cast<DWORD>(bytes), static_cast<DWORD>(std::max(creditUs, 0)));
}

} // namespace devicelink
