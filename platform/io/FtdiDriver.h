#pragma once

// The USB converter driver: finds FTDI converters by the description their USB device reports,
// opens one and drives it with the Win32-style line calls (the device control block and the
// time-out record as the COM calls take them).
//
// The kernel's ftdi_sio driver makes each converter a tty (/dev/ttyUSBn) and publishes it under
// <sysfs>/bus/usb-serial/devices/ttyUSBn; the USB device it hangs off carries the product
// (description), manufacturer, serial and idVendor files. The converter's tty is opened through
// the COM calls (Comm.h), so it is held exclusively, raw, and set to low latency.
//
// The sysfs root and the device directory are parameters, so that a test can describe converters
// with a tree of files whose device nodes are pseudo-terminals. Every operation is virtual: the
// device link relies only on what each promises, and a test can watch the calls go by.

#include "platform/io/Comm.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace io {

// Status of the driver's list and purge calls.
enum FtdiStatus : DWORD {
    kFtdiOk = 0,
    kFtdiInvalidHandle = 1,
    kFtdiDeviceNotFound = 2,
    kFtdiIoError = 4,
    kFtdiInvalidParameter = 6,
};

// PurgeBuffers mask bits.
inline constexpr DWORD kFtdiPurgeRx = 1;
inline constexpr DWORD kFtdiPurgeTx = 2;

// One converter the driver can see.
struct FtdiDeviceInfo {
    std::string port; // "ttyUSB0"
    std::string devicePath; // the tty in the device directory
    std::string description; // the USB product string
    std::string manufacturer;
    std::string serialNumber;
    unsigned vendorId = 0;
    unsigned productId = 0;
};

class FtdiDriver {
public:
    // A description as the list call hands it out: at most 63 bytes and a terminating zero.
    static constexpr int kDescriptionSize = 64;

    // sysfsRoot holds bus/usb-serial/devices; devDir holds the ttyUSBn nodes.
    explicit FtdiDriver(std::string sysfsRoot = "/sys", std::string devDir = "/dev");
    virtual ~FtdiDriver();
    FtdiDriver(const FtdiDriver&) = delete;
    FtdiDriver& operator=(const FtdiDriver&) = delete;

    // The driver of the machine's own converters.
    static FtdiDriver& System();

    // Every FTDI converter attached, in the order of their tty numbers (ttyUSB2 before ttyUSB10).
    // A port is an FTDI converter when ftdi_sio drives it or its USB vendor is 0x0403.
    std::vector<FtdiDeviceInfo> Devices() const;

    // The number of converters attached.
    virtual DWORD CountDevices(DWORD* count);
    // The description of converter index into text (kDescriptionSize bytes); kFtdiDeviceNotFound
    // past the last one.
    virtual DWORD DescriptionByIndex(DWORD index, char* text);
    // Opens the first attached converter with exactly this description that this driver does not
    // already hold. INVALID_HANDLE_VALUE on failure, and LastError says why: ERROR_FILE_NOT_FOUND
    // (no free converter has the description, or its tty is missing), ERROR_ACCESS_DENIED (no
    // permission, or another program holds it), anything else for other failures. OpenErrorText
    // says it for the user.
    virtual HANDLE OpenByDescription(const char* description);
    virtual BOOL Close(HANDLE handle);
    // Read and write as ReadFile and WriteFile, bounded by the time-outs last set.
    virtual BOOL Read(HANDLE handle, void* buffer, DWORD count, DWORD* transferred);
    virtual BOOL Write(HANDLE handle, const void* buffer, DWORD count, DWORD* transferred);
    // Milliseconds since the converter last received a byte; 0 when unknown.
    virtual DWORD QuietMs(HANDLE handle);
    virtual BOOL GetLineState(HANDLE handle, DCB* dcb);
    virtual BOOL SetLineState(HANDLE handle, const DCB* dcb);
    virtual BOOL SetTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts);
    // PurgeComm flags (PURGE_RXCLEAR, PURGE_TXCLEAR, ...).
    virtual BOOL Purge(HANDLE handle, DWORD flags);
    // The driver's own purge: kFtdiPurgeRx | kFtdiPurgeTx.
    virtual DWORD PurgeBuffers(HANDLE handle, DWORD mask);
    // The calling thread's last error of the Win32-style calls (2 not found, 5 access denied).
    virtual DWORD LastError(HANDLE handle);

    // Why the calling thread's last OpenByDescription failed, in words for the user; empty after
    // a successful open.
    static std::string OpenErrorText();

    // The tty behind an open handle, empty for a handle this driver did not open.
    std::string DevicePathOf(HANDLE handle) const;

private:
    // false when the list exists but cannot be read.
    bool Enumerate(std::vector<FtdiDeviceInfo>& devices) const;
    bool Holds(HANDLE handle) const;

    std::string sysfsRoot_;
    std::string devDir_;
    mutable std::mutex mutex_;
    std::map<uintptr_t, std::string> open_; // handle -> device path
};

} // namespace io
