#pragma once

// The Win32 communication calls on a serial line: CreateFileA of a COM name (or a device path),
// the device control block, the time-out record, ReadFile/WriteFile, PurgeComm, FlushFileBuffers
// and CloseHandle. Failures set the calling thread's last error (win::GetLastError); an open that
// fails also says why (OpenCommPort).

#include "platform/base/Kernel.h"
#include "platform/base/Types.h"

#include <string>

namespace io {

using win::BOOL;
using win::BYTE;
using win::DWORD;
using win::HANDLE;
using win::WORD;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD MAXDWORD = 0xFFFFFFFF;

inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE MARKPARITY = 3;
inline constexpr BYTE SPACEPARITY = 4;

inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

inline constexpr DWORD DTR_CONTROL_DISABLE = 0;
inline constexpr DWORD DTR_CONTROL_ENABLE = 1;
inline constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_DISABLE = 0;
inline constexpr DWORD RTS_CONTROL_ENABLE = 1;
inline constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_TOGGLE = 3;

inline constexpr DWORD PURGE_TXABORT = 0x01;
inline constexpr DWORD PURGE_RXABORT = 0x02;
inline constexpr DWORD PURGE_TXCLEAR = 0x04;
inline constexpr DWORD PURGE_RXCLEAR = 0x08;

// The device control block: the line state that GetCommState reports and SetCommState applies.
struct DCB {
    DWORD DCBlength = sizeof(DCB);
    DWORD BaudRate = 0;
    DWORD fBinary : 1 = 1;
    DWORD fParity : 1 = 0;
    DWORD fOutxCtsFlow : 1 = 0;
    DWORD fOutxDsrFlow : 1 = 0;
    DWORD fDtrControl : 2 = 0;
    DWORD fDsrSensitivity : 1 = 0;
    DWORD fTXContinueOnXoff : 1 = 0;
    DWORD fOutX : 1 = 0;
    DWORD fInX : 1 = 0;
    DWORD fErrorChar : 1 = 0;
    DWORD fNull : 1 = 0;
    DWORD fRtsControl : 2 = 0;
    DWORD fAbortOnError : 1 = 0;
    DWORD fDummy2 : 17 = 0;
    WORD wReserved = 0;
    WORD XonLim = 0;
    WORD XoffLim = 0;
    BYTE ByteSize = 8;
    BYTE Parity = NOPARITY;
    BYTE StopBits = ONESTOPBIT;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    WORD wReserved1 = 0;
};

// Time-outs in milliseconds. A read waits at most ReadTotalTimeoutMultiplier x count +
// ReadTotalTimeoutConstant in all (no bound when both are 0, unless ReadIntervalTimeout is
// MAXDWORD, which returns at once with what has arrived); ReadIntervalTimeout, when set, also
// ends a read at that gap between two bytes. Writes likewise with their two fields.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};

// What opening a line gave: its handle, or the Win32 error and, for the user, why not.
struct LineOpen {
    HANDLE handle = win::INVALID_HANDLE_VALUE;
    // ERROR_FILE_NOT_FOUND (no such port or device), ERROR_ACCESS_DENIED (no permission, or in
    // use), anything else for other failures; ERROR_SUCCESS once open.
    DWORD error = win::ERROR_SUCCESS;
    // The name asked for, the device path it meant and why it could not be opened; empty once open.
    std::string reason;

    bool Opened() const { return handle != win::INVALID_HANDLE_VALUE; }
};

// Opens a COM port for reading and writing, exclusively, existing only: "COMn" or "\\.\COMn"
// through the device map (CommDeviceMap.h), or a device path beginning with '/'. The line is held
// exclusively and switched to raw mode; where it is a USB converter the driver is asked to pass
// bytes on at once. Errors: ERROR_FILE_NOT_FOUND (no such port or device), ERROR_ACCESS_DENIED (no
// permission, or in use), ERROR_GEN_FAILURE (the device is not a serial line or failed otherwise).
LineOpen OpenCommPort(const char* fileName);

// OpenCommPort with the Win32 open's arguments: only read/write access, no sharing and
// OPEN_EXISTING are offered (others: ERROR_INVALID_PARAMETER). The error goes to the calling
// thread's last error; the reason is OpenCommPort's to give.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

BOOL GetCommState(HANDLE file, DCB* dcb);
BOOL SetCommState(HANDLE file, const DCB* dcb);
BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE file, const COMMTIMEOUTS* timeouts);
// A read that times out succeeds with fewer bytes; a line that fails (unplugged, hung up) fails
// with ERROR_IO_DEVICE and reports what it read before. Overlapped I/O is not offered.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);
BOOL PurgeComm(HANDLE file, DWORD flags);
// Microseconds since the line last received a byte (or opened): the silence it has kept. 0 for
// a handle that is no open line.
unsigned long long CommQuietUs(HANDLE file);
// The next bytes read are a reply of `bytes` to what was last written (SerialLine::ExpectFrame):
// the reads sleep through it instead of waking as it comes in, and up to creditUs of the time
// between its planned end and when it was taken counts as silence kept.
BOOL CommExpectFrame(HANDLE file, DWORD bytes, DWORD creditUs = 0);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE object);

} // namespace io
