/*
 * Fills the line-call table with the COM calls. Every override hands its arguments unchanged to
 * its Win32-style namesake, and ReadFile and WriteFile get no overlapped record. The COM calls'
 * own time-outs and last error therefore govern each call.
 */
#include "platform/io/LineCalls.h"

namespace io {

namespace {

class CommCalls final : public LineCalls {
public:
    BOOL Close(HANDLE handle) override { return CloseHandle(handle); }
    BOOL Read(HANDLE handle, void* buffer, DWORD count, DWORD* transferred) override
    {
        return ReadFile(handle, buffer, count, transferred, nullptr);
    }
    BOOL Write(HANDLE handle, const void* buffer, DWORD count, DWORD* transferred) override
    {
        return WriteFile(handle, buffer, count, transferred, nullptr);
    }
    unsigned long long QuietUs(HANDLE handle) override { return CommQuietUs(handle); }
    BOOL ExpectFrame(HANDLE handle, DWORD bytes, DWORD creditUs) override
    {
        return CommExpectFrame(handle, bytes, creditUs);
    }
    BOOL GetLineState(HANDLE handle, DCB* dcb) override { return GetCommState(handle, dcb); }
    BOOL SetLineState(HANDLE handle, const DCB* dcb) override { return SetCommState(handle, dcb); }
    BOOL SetTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts) override
    {
        return SetCommTimeouts(handle, timeouts);
    }
    BOOL Purge(HANDLE handle, DWORD flags) override { return PurgeComm(handle, flags); }
};

} // namespace

LineCalls& CommLineCalls()
{
    // A function-local static is built once, even when threads race to the first call, so the
    // shared table needs no lock of its own.
    static CommCalls calls;
    return calls;
}

} // namespace io
