#pragma once

// The calls that drive an open serial line by its handle, as one table: the COM calls (Comm.h)
// fill it for a COM port, the USB converter's driver (FtdiDriver.h) with its own calls. The device
// link's port is written once over the table, and each line differs only in how it is opened.
// Every call answers as its Win32 namesake and sets the calling thread's last error on failure.

#include "platform/io/Comm.h"

namespace io {

class LineCalls {
public:
    virtual BOOL Close(HANDLE handle) = 0;
    // Read and write as ReadFile and WriteFile, bounded by the time-outs last set.
    virtual BOOL Read(HANDLE handle, void* buffer, DWORD count, DWORD* transferred) = 0;
    virtual BOOL Write(HANDLE handle, const void* buffer, DWORD count, DWORD* transferred) = 0;
    // Microseconds since the line last received a byte; 0 when unknown.
    virtual unsigned long long QuietUs(HANDLE handle) = 0;
    // The next bytes read are a reply of `bytes` to what was last written (CommExpectFrame).
    virtual BOOL ExpectFrame(HANDLE handle, DWORD bytes, DWORD creditUs) = 0;
    virtual BOOL GetLineState(HANDLE handle, DCB* dcb) = 0;
    virtual BOOL SetLineState(HANDLE handle, const DCB* dcb) = 0;
    virtual BOOL SetTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts) = 0;
    // PurgeComm flags (PURGE_RXCLEAR, PURGE_TXCLEAR, ...).
    virtual BOOL Purge(HANDLE handle, DWORD flags) = 0;

protected:
    ~LineCalls() = default;
};

// The COM calls as the table; one for the whole program, usable from any thread.
LineCalls& CommLineCalls();

} // namespace io
