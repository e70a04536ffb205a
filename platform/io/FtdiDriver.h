#pragma once

// The USB converter driver: finds FTDI converters by the description their USB device reports,
// opens one and drives it with the Win32-style line calls (the device control block and the
// time-out record as the COM calls take them).
//
// The kernel's ftdi_sio driver makes each converter a tty (/dev/ttyUSBn) and publishes it under
// <sysfs>/bus/usb-serial/devices/ttyUSBn; the USB device it hangs off carries the product
// (description), manufacturer, serial and idVendor files. The converter's tty is opened through
// the COM calls (Comm.h), so it is held exclusively, raw, and set to low latency; the driver's line
// calls are the COM calls' table (LineCalls.h) for the handles it opened.
//
// The sysfs root and the device directory are parameters, so that a test can describe converters
// with a tree of files whose device nodes are pseudo-terminals. Every operation is virtual: the
// device link relies only on what each promises, and a test can watch the calls go by.

#include "platform/io/LineCalls.h"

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

class FtdiDriver : public LineCalls {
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
    // already hold. The error (also the calling thread's last error, LastError) says why it failed:
    // ERROR_FILE_NOT_FOUND (no free converter has the description, or its tty is missing),
    // ERROR_ACCESS_DENIED (no permission, or another program holds it), anything else for other
    // failures; the reason says it for the user.
    virtual LineOpen OpenByDescription(const char* description);
    BOOL Close(HANDLE handle) override;
    BOOL Read(HANDLE handle, void* buffer, DWORD count, DWORD* transferred) override;
    BOOL Write(HANDLE handle, const void* buffer, DWORD count, DWORD* transferred) override;
    unsigned long long QuietUs(HANDLE handle) override;
    BOOL ExpectFrame(HANDLE handle, DWORD bytes, DWORD creditUs) override;
    BOOL GetLineState(HANDLE handle, DCB* dcb) override;
    BOOL SetLineState(HANDLE handle, const DCB* dcb) override;
    BOOL SetTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts) override;
    BOOL Purge(HANDLE handle, DWORD flags) override;
    // The driver's own purge: kFtdiPurgeRx | kFtdiPurgeTx.
    virtual DWORD PurgeBuffers(HANDLE handle, DWORD mask);
    // The calling thread's last error of the Win32-style calls (2 not found, 5 access denied).
    virtual DWORD LastError(HANDLE handle);

    // The tty behind an open handle, empty for a handle this driver did not open.
    std::string DevicePathOf(HANDLE handle) const;

private:
    // OpenByDescription but for the last error.
    LineOpen FindAndOpen(const char* description);
    // false when the list exists but cannot be read.
    bool Enumerate(std::vector<FtdiDeviceInfo>& devices) const;
    bool Holds(HANDLE handle) const;

    std::string sysfsRoot_;
    std::string devDir_;
    mutable std::mutex mutex_;
    std::map<uintptr_t, std::string> open_; // handle -> device path
};

} // namespace io
