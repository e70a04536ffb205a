/*
 * Implements the Win32 serial-line calls over SerialLine, with handles kept in a process-wide
 * table of shared CommFile records guarded by tableMutex. Each call looks its handle up under that
 * lock, takes its own reference to the CommFile and then works without the table lock, so
 * CloseHandle can drop the table's reference while a read is still running on another thread. The
 * time-outs and the stored DCB are copied in and out under the record's own mutex, while the
 * line's transfers run outside it. Failures are reported by setting the calling thread's last
 * error and returning FALSE, or an invalid handle for an open.
 */
#include "platform/io/Comm.h"

#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"
#include "platform/io/CommDeviceMap.h"
#include "platform/io/SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

namespace io {

namespace {

// One open COM port. Calls on one handle may come from several threads (a worker reads while
// another thread purges or closes), so the port lives as long as any call still uses it.
struct CommFile {
    // The open device; every transfer, setting and purge goes through it.
    SerialLine line;
    std::mutex mutex; // guards timeouts and dcb
    // Only copied here; ReadFile and WriteFile take a copy at their start, so a change applies
    // from the next transfer.
    COMMTIMEOUTS timeouts;
    // The last block SetCommState accepted, kept so GetCommState can hand back the fields the line
    // itself does not hold.
    DCB dcb;
};

struct Slot {
    // The table's reference; callers holding their own copy keep the record alive after the slot
    // is removed.
    std::shared_ptr<CommFile> file;
};

// Guards every Find, Add and Remove on the table.
std::mutex tableMutex;
win::HandleTable<Slot>& Table()
{
    // Built on first use, shared by all handles.
    static win::HandleTable<Slot> table;
    return table;
}

std::shared_ptr<CommFile> Lookup(HANDLE h)
{
    std::lock_guard lock(tableMutex);
    // Returns a copy of the shared pointer, so the record outlives the lock and any later
    // CloseHandle until the caller is done with it.
    Slot* slot = Table().Find(h.raw());
    return slot ? slot->file : nullptr;
}

std::shared_ptr<CommFile> LookupOrFail(HANDLE h)
{
    auto file = Lookup(h);
    if (!file)
        win::SetLastError(win::ERROR_INVALID_HANDLE);
    return file;
}

// LookupOrFail for a call that also needs a record to read or fill: ERROR_INVALID_PARAMETER
// without one.
std::shared_ptr<CommFile> LookupWithRecord(HANDLE h, const void* record)
{
    // The handle is checked first, so a bad handle with no record still reports
    // ERROR_INVALID_HANDLE.
    auto file = LookupOrFail(h);
    if (file && !record) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return file;
}

BOOL Fail(DWORD error)
{
    win::SetLastError(error);
    return win::FALSE;
}

std::string Describe(const char* name, const std::string& path, int err)
{
    // The name is repeated with its path only when they differ: "COM3" opened as "/dev/ttyUSB3"
    // gives "COM3 (/dev/ttyUSB3): ...", while a path passed directly appears alone.
    std::string who = (path == name) ? path : std::string(name) + " (" + path + ")";
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return who + ": the device does not exist; is the converter plugged in?";
    case EACCES:
    case EPERM:
        return who
            + ": permission denied; add your user to the dialout group "
              "(sudo usermod -aG dialout $USER) and log in again";
    case EBUSY:
        return who + ": the port is in use by another program";
    case ENOTTY:
        return who + ": the device is not a serial line";
    default:
        return who + ": " + std::strerror(err);
    }
}

// Maps errno to the three open errors LineOpen documents; a busy port counts as access denied and
// anything unlisted, such as ENOTTY, as ERROR_GEN_FAILURE.
DWORD ErrorOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return win::ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
        return win::ERROR_ACCESS_DENIED;
    default:
        return win::ERROR_GEN_FAILURE;
    }
}

int ClampMs(uint64_t ms)
{
    // Time-outs are computed in 64 bits and cut to INT_MAX here, e.g. 5,000,000,000 ms becomes
    // 2,147,483,647.
    return static_cast<int>(std::min<uint64_t>(ms, INT_MAX));
}

// What ReadFile and WriteFile share around the line's own transfer: the handle and the arguments
// checked, the time-outs taken, and the count moved handed back, also when the line failed part
// of the way. transfer(line, time-outs, partial) answers the bytes moved or -errno.
template<class Transfer>
BOOL TransferOnLine(
    HANDLE handle, const void* buffer, DWORD count, DWORD* transferred, void* overlapped, Transfer&& transfer)
{
    // Zeroed before any check, so every early failure reports no bytes moved.
    if (transferred)
        *transferred = 0;
    auto file = LookupOrFail(handle);
    if (!file)
        return win::FALSE;
    // Overlapped I/O is refused; a null buffer is allowed only for a zero-byte transfer.
    if (overlapped || (!buffer && count > 0))
        return Fail(win::ERROR_INVALID_PARAMETER);
    COMMTIMEOUTS t;
    {
        // The time-outs are copied under the record's lock so a concurrent SetCommTimeouts never
        // yields a half-written record, and the transfer itself then runs without holding that
        // lock.
        std::lock_guard lock(file->mutex);
        t = file->timeouts;
    }
    size_t partial = 0;
    const ssize_t n = transfer(file->line, t, &partial);
    if (transferred)
        *transferred = static_cast<DWORD>(n < 0 ? partial : static_cast<size_t>(n));
    if (n < 0)
        return Fail(win::ERROR_IO_DEVICE);
    win::SetLastError(win::ERROR_SUCCESS);
    return win::TRUE;
}

} // namespace

LineOpen OpenCommPort(const char* fileName)
{
    LineOpen result;
    if (!fileName) {
        result.error = win::ERROR_INVALID_PARAMETER;
        result.reason = "invalid request to open a serial port";
        return result;
    }
    std::string path;
    int index = 0;
    // COM names go through the device map, absolute paths are used as given, and anything else is
    // refused before a device is touched.
    if (ParseCommName(fileName, index)) {
        path = CommDevicePath(index);
    } else if (fileName[0] == '/') {
        path = fileName;
    } else {
        result.error = win::ERROR_FILE_NOT_FOUND;
        result.reason = std::string(fileName) + ": not a serial port name";
        return result;
    }

    // Created before the open so a failed open simply drops it without entering the table.
    auto file = std::make_shared<CommFile>();
    if (const int err = file->line.Open(path)) {
        result.error = ErrorOf(err);
        result.reason = Describe(fileName, path, err);
        return result;
    }
    // Fails on lines that are not USB converters; those need no help.
    file->line.SetLowLatency();
    // DTR and RTS start enabled, so a GetCommState before any SetCommState reports them that way.
    file->dcb.fDtrControl = DTR_CONTROL_ENABLE;
    file->dcb.fRtsControl = RTS_CONTROL_ENABLE;

    std::lock_guard lock(tableMutex);
    // The handle is the table's key for the new slot; no handle exists until the line is fully
    // open.
    result.handle = HANDLE(Table().Add(std::make_unique<Slot>(Slot { std::move(file) })));
    return result;
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    (void)securityAttributes;
    (void)flagsAndAttributes;
    (void)templateFile;
    // Only an exclusive open of an existing port with read or write access is accepted; the
    // ignored arguments make no difference.
    if ((desiredAccess & (GENERIC_READ | GENERIC_WRITE)) == 0 || shareMode != 0
        || creationDisposition != OPEN_EXISTING) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return win::INVALID_HANDLE_VALUE;
    }
    const LineOpen opened = OpenCommPort(fileName);
    // Also set on success, where opened.error is ERROR_SUCCESS, so the last error never keeps an
    // older failure.
    win::SetLastError(opened.error);
    return opened.handle;
}

BOOL GetCommState(HANDLE handle, DCB* dcb)
{
    auto file = LookupWithRecord(handle, dcb);
    if (!file)
        return win::FALSE;
    LineSettings s;
    // The line's settings are read first and win over the stored block for baud, size, stop bits,
    // parity and flow control.
    if (file->line.GetSettings(s) != 0)
        return Fail(win::ERROR_GEN_FAILURE);
    std::lock_guard lock(file->mutex);
    DCB out = file->dcb;
    out.DCBlength = sizeof(DCB);
    out.BaudRate = s.baud;
    out.ByteSize = static_cast<BYTE>(s.dataBits);
    // Any stop-bit count other than 2 is reported as one stop bit.
    out.StopBits = s.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    switch (s.parity) {
    case 'O':
        out.Parity = ODDPARITY;
        break;
    case 'E':
        out.Parity = EVENPARITY;
        break;
    case 'M':
        out.Parity = MARKPARITY;
        break;
    case 'S':
        out.Parity = SPACEPARITY;
        break;
    // Any parity letter not listed is reported as no parity.
    default:
        out.Parity = NOPARITY;
        break;
    }
    out.fOutxCtsFlow = s.rtsCts ? 1 : 0;
    // The stored RTS mode is kept unless it disagrees with the line: a stored handshake on a line
    // without RTS/CTS is reported as enabled.
    if (s.rtsCts)
        out.fRtsControl = RTS_CONTROL_HANDSHAKE;
    else if (out.fRtsControl == RTS_CONTROL_HANDSHAKE)
        out.fRtsControl = RTS_CONTROL_ENABLE;
    out.fOutX = s.xonXoffOut ? 1 : 0;
    out.fInX = s.xonXoffIn ? 1 : 0;
    *dcb = out;
    return win::TRUE;
}

BOOL SetCommState(HANDLE handle, const DCB* dcb)
{
    // Nothing reaches the line until every field has been checked; a rejected block leaves both
    // the line and the stored block unchanged.
    auto file = LookupWithRecord(handle, dcb);
    if (!file)
        return win::FALSE;
    LineSettings s;
    s.baud = dcb->BaudRate;
    s.dataBits = dcb->ByteSize;
    switch (dcb->StopBits) {
    case ONESTOPBIT:
        s.stopBits = 1;
        break;
    case TWOSTOPBITS:
        s.stopBits = 2;
        break;
    default:
        // ONE5STOPBITS and unknown values are refused.
        return Fail(win::ERROR_INVALID_PARAMETER);
    }
    switch (dcb->Parity) {
    case NOPARITY:
        s.parity = 'N';
        break;
    case ODDPARITY:
        s.parity = 'O';
        break;
    case EVENPARITY:
        s.parity = 'E';
        break;
    case MARKPARITY:
        s.parity = 'M';
        break;
    case SPACEPARITY:
        s.parity = 'S';
        break;
    default:
        return Fail(win::ERROR_INVALID_PARAMETER);
    }
    // termios has one hardware handshake (RTS/CTS together) and none on DSR/DTR.
    if (dcb->fOutxDsrFlow || dcb->fDtrControl == DTR_CONTROL_HANDSHAKE
        || dcb->fRtsControl == RTS_CONTROL_TOGGLE)
        return Fail(win::ERROR_INVALID_PARAMETER);
    // Either the CTS output flag or an RTS handshake turns on the line's single RTS/CTS handshake.
    s.rtsCts = dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE;
    s.xonXoffOut = dcb->fOutX;
    s.xonXoffIn = dcb->fInX;
    // Data bits outside 5 to 8 or a baud rate SerialLine cannot set are refused before Configure
    // is tried.
    if (s.dataBits < 5 || s.dataBits > 8 || !SerialLine::IsSupportedBaud(s.baud))
        return Fail(win::ERROR_INVALID_PARAMETER);
    if (const int err = file->line.Configure(s))
        return Fail(err == EINVAL ? win::ERROR_INVALID_PARAMETER : win::ERROR_GEN_FAILURE);
    // With RTS/CTS on the modem lines are left alone; otherwise DTR and RTS are raised exactly
    // when their control is ENABLE and dropped for any other value.
    if (!s.rtsCts)
        file->line.SetModemLines(
            dcb->fDtrControl == DTR_CONTROL_ENABLE, dcb->fRtsControl == RTS_CONTROL_ENABLE);
    std::lock_guard lock(file->mutex);
    // Stored whole only after the line accepted it, so fields the line ignores, such as the XON
    // character, come back unchanged from GetCommState.
    file->dcb = *dcb;
    return win::TRUE;
}

BOOL GetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts)
{
    auto file = LookupWithRecord(handle, timeouts);
    if (!file)
        return win::FALSE;
    std::lock_guard lock(file->mutex);
    *timeouts = file->timeouts;
    return win::TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts)
{
    auto file = LookupWithRecord(handle, timeouts);
    if (!file)
        return win::FALSE;
    std::lock_guard lock(file->mutex);
    // Stored without checks; any values are accepted and read by the next transfer.
    file->timeouts = *timeouts;
    return win::TRUE;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped)
{
    return TransferOnLine(handle, buffer, bytesToRead, bytesRead, overlapped,
        [&](SerialLine& line, const COMMTIMEOUTS& t, size_t* partial) {
            int totalMs;
            int intervalMs = 0;
            // Interval MAXDWORD with both totals 0 means return at once with what has arrived,
            // passed on as a total of 0.
            if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0
                && t.ReadTotalTimeoutConstant == 0) {
                totalMs = 0;
            } else {
                // Computed in 64 bits so the largest multiplier times the largest count plus the
                // constant cannot overflow; e.g. multiplier 10, 100 bytes and constant 50 give
                // 1050 ms.
                const uint64_t total = uint64_t(t.ReadTotalTimeoutMultiplier) * bytesToRead
                    + uint64_t(t.ReadTotalTimeoutConstant);
                // A total of 0 here means no bound, passed on as -1.
                totalMs = total == 0 ? -1 : ClampMs(total);
                // A MAXDWORD interval alongside nonzero totals leaves intervalMs at 0, as does an
                // interval of 0.
                if (t.ReadIntervalTimeout != MAXDWORD)
                    intervalMs = ClampMs(t.ReadIntervalTimeout);
            }
            return line.Read(buffer, bytesToRead, totalMs, intervalMs, partial);
        });
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped)
{
    return TransferOnLine(handle, buffer, bytesToWrite, bytesWritten, overlapped,
        [&](SerialLine& line, const COMMTIMEOUTS& t, size_t* partial) {
            // The same 64-bit total as reads, with no interval; 0 means no bound (-1).
            const uint64_t total = uint64_t(t.WriteTotalTimeoutMultiplier) * bytesToWrite
                + uint64_t(t.WriteTotalTimeoutConstant);
            return line.Write(buffer, bytesToWrite, total == 0 ? -1 : ClampMs(total), partial);
        });
}

BOOL PurgeComm(HANDLE handle, DWORD flags)
{
    auto file = LookupOrFail(handle);
    if (!file)
        return win::FALSE;
    // Abort and clear are treated alike: either flag purges its direction, and flags of 0 purge
    // neither.
    const bool input = flags & (PURGE_RXABORT | PURGE_RXCLEAR);
    const bool output = flags & (PURGE_TXABORT | PURGE_TXCLEAR);
    if (file->line.Purge(input, output) != 0)
        return Fail(win::ERROR_GEN_FAILURE);
    return win::TRUE;
}

unsigned long long CommQuietUs(HANDLE handle)
{
    auto file = LookupOrFail(handle);
    if (!file)
        return 0;
    // A zero or negative reading is reported as 0.
    const long long quiet = file->line.QuietUs();
    return quiet > 0 ? static_cast<unsigned long long>(quiet) : 0;
}

BOOL CommExpectFrame(HANDLE handle, DWORD bytes, DWORD creditUs)
{
    auto file = LookupOrFail(handle);
    if (!file)
        return win::FALSE;
    // No check of bytes or creditUs here; they go to the line as given.
    file->line.ExpectFrame(bytes, std::chrono::microseconds(creditUs));
    return win::TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    auto file = LookupOrFail(handle);
    if (!file)
        return win::FALSE;
    // Waits for the line to send what was written; a failed drain is ERROR_IO_DEVICE.
    if (file->line.Drain() != 0)
        return Fail(win::ERROR_IO_DEVICE);
    return win::TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    // Declared outside the lock so the slot, and with it the table's reference to the record, is
    // released after tableMutex is unlocked.
    std::unique_ptr<Slot> slot;
    {
        std::lock_guard lock(tableMutex);
        slot = Table().Remove(handle.raw());
    }
    if (!slot)
        return Fail(win::ERROR_INVALID_HANDLE);
    // The line closes when the last call still using it returns.
    return win::TRUE;
}

} // namespace io
