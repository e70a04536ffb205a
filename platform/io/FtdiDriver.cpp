/*
 * Finds FTDI USB serial converters by walking the usb-serial devices directory of a sysfs tree,
 * describes each from the attributes of the USB device above its tty, and opens one by its product
 * description through OpenCommPort. Handles opened here are recorded in open_ with their device
 * path under mutex_, which keeps two openers from taking the same converter and lets every other
 * call first check that the handle is one of this driver's. Those checked calls then pass to
 * CommLineCalls(); the status-returning calls answer with the kFtdi codes, the others with the
 * Win32 last error.
 */
#include "platform/io/FtdiDriver.h"

#include "platform/base/Kernel.h"
#include "platform/rtl/CharClass.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace io {

namespace fs = std::filesystem;

namespace {

// Only entries named with this prefix and a number count as ports.
constexpr const char* kPortPrefix = "ttyUSB";
constexpr unsigned kFtdiVendor = 0x0403;
// sysfs puts the tty a few levels under its USB device (device/interface/ttyUSBn); a tree deeper
// than this is not one.
constexpr int kMaxWalkUp = 8;

// The tty number of "ttyUSB<n>", or -1 for any other name.
long PortNumber(const std::string& name)
{
    const size_t prefix = std::strlen(kPortPrefix);
    // Up to six digits are allowed, so n stays at most 999999 and cannot overflow; "ttyUSB" alone
    // or "ttyUSBx" give -1.
    if (name.size() <= prefix || name.size() > prefix + 6 || name.compare(0, prefix, kPortPrefix) != 0)
        return -1;
    long n = 0;
    for (size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// The first line of a small sysfs attribute, without its line end; empty when it cannot be read.
std::string ReadAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    // Only line-end characters are stripped; other trailing whitespace stays.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

// Reads a hexadecimal attribute such as "1a" (26); an empty file or any non-hex character gives 0.
unsigned ReadHex(const fs::path& file)
{
    const std::string text = ReadAttribute(file);
    unsigned value = 0;
    for (char c : text) {
        const int digit = rtl::HexDigitValue(c);
        // The bound is checked before each shift, so the value stays within 20 bits and never
        // wraps.
        if (digit < 0 || value > 0xFFFF)
            return 0;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// The USB device directory above a port's directory: the first ancestor with an idVendor file.
bool FindUsbDevice(const fs::path& portDir, fs::path& usbDevice)
{
    std::error_code ec;
    fs::path p = portDir.parent_path();
    // Starts at the port directory's parent and stops after kMaxWalkUp levels or at the filesystem
    // root, whichever comes first.
    for (int i = 0; i < kMaxWalkUp && p.has_relative_path(); ++i, p = p.parent_path()) {
        if (fs::is_regular_file(p / "idVendor", ec)) {
            usbDevice = p;
            return true;
        }
    }
    return false;
}

// Reads one port's entry; false when it is not a USB converter we can describe.
bool DescribePort(const fs::path& entry, const std::string& name, FtdiDeviceInfo& info)
{
    std::error_code ec;
    // The devices entry is a link; resolving it places the port in the real device tree so its USB
    // ancestors can be found.
    const fs::path portDir = fs::canonical(entry, ec);
    if (ec)
        return false;
    fs::path usb;
    if (!FindUsbDevice(portDir, usb))
        return false;
    info.port = name;
    info.description = ReadAttribute(usb / "product");
    info.manufacturer = ReadAttribute(usb / "manufacturer");
    info.serialNumber = ReadAttribute(usb / "serial");
    info.vendorId = ReadHex(usb / "idVendor");
    info.productId = ReadHex(usb / "idProduct");
    const fs::path driver = fs::canonical(portDir / "driver", ec);
    const bool ftdiDriver = !ec && driver.filename() == "ftdi_sio";
    // A port counts when either its driver link resolves to ftdi_sio or its USB vendor matches
    // kFtdiVendor.
    return ftdiDriver || info.vendorId == kFtdiVendor;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

FtdiDriver::FtdiDriver(std::string sysfsRoot, std::string devDir)
    : sysfsRoot_(std::move(sysfsRoot))
    , devDir_(std::move(devDir))
{
}

FtdiDriver::~FtdiDriver()
{
    // Closes every handle this driver still holds directly through io::CloseHandle, under the lock
    // so no open can be recorded meanwhile.
    std::lock_guard lock(mutex_);
    for (const auto& [raw, path] : open_)
        io::CloseHandle(HANDLE(raw));
    open_.clear();
}

FtdiDriver& FtdiDriver::System()
{
    // One shared instance, built on first use with the constructor's default arguments.
    static FtdiDriver driver;
    return driver;
}

bool FtdiDriver::Enumerate(std::vector<FtdiDeviceInfo>& devices) const
{
    // Cleared first, and only filled after the whole directory was read, so a failure leaves it
    // empty.
    devices.clear();
    const fs::path dir = fs::path(sysfsRoot_) / "bus" / "usb-serial" / "devices";
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) // no usb-serial driver loaded has no such directory: no converters, not a failure
        return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    std::vector<std::pair<long, FtdiDeviceInfo>> found;
    // An error while stepping the iterator ends the loop and is caught below.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return false;
        const std::string name = it->path().filename().string();
        const long number = PortNumber(name);
        if (number < 0)
            continue;
        FtdiDeviceInfo info;
        if (!DescribePort(it->path(), name, info))
            continue;
        info.devicePath = (fs::path(devDir_) / name).string();
        found.emplace_back(number, std::move(info));
    }
    if (ec)
        return false;
    // Sorted by tty number, not by name, so ttyUSB2 comes before ttyUSB10; DescriptionByIndex
    // relies on this order for its indexes.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [number, info] : found)
        devices.push_back(std::move(info));
    return true;
}

std::vector<FtdiDeviceInfo> FtdiDriver::Devices() const
{
    std::vector<FtdiDeviceInfo> devices;
    // A failed enumeration gives an empty list, the same as no converters attached.
    Enumerate(devices);
    return devices;
}

DWORD FtdiDriver::CountDevices(DWORD* count)
{
    if (!count)
        return kFtdiInvalidParameter;
    *count = 0;
    std::vector<FtdiDeviceInfo> devices;
    if (!Enumerate(devices))
        return kFtdiIoError;
    *count = static_cast<DWORD>(devices.size());
    return kFtdiOk;
}

DWORD FtdiDriver::DescriptionByIndex(DWORD index, char* text)
{
    if (!text)
        return kFtdiInvalidParameter;
    // Emptied first so any failure after this leaves an empty string.
    text[0] = '\0';
    std::vector<FtdiDeviceInfo> devices;
    if (!Enumerate(devices))
        return kFtdiIoError;
    // Each call enumerates afresh, so an index refers to the converters attached at that moment.
    if (index >= devices.size())
        return kFtdiDeviceNotFound;
    const std::string& d = devices[index].description;
    // Longer descriptions are cut to kDescriptionSize - 1 bytes to leave room for the terminator;
    // text must hold kDescriptionSize bytes.
    const size_t n = std::min<size_t>(d.size(), kDescriptionSize - 1);
    std::memcpy(text, d.data(), n);
    text[n] = '\0';
    return kFtdiOk;
}

LineOpen FtdiDriver::OpenByDescription(const char* description)
{
    LineOpen result = FindAndOpen(description);
    // Set on success too, where the error is ERROR_SUCCESS.
    win::SetLastError(result.error);
    return result;
}

LineOpen FtdiDriver::FindAndOpen(const char* description)
{
    LineOpen result;
    if (!description) {
        result.error = win::ERROR_INVALID_PARAMETER;
        result.reason = "no converter description given";
        return result;
    }
    const std::string wanted = description;
    std::vector<FtdiDeviceInfo> devices;
    // Enumeration runs before the lock is taken, so the lock covers only choosing and opening.
    if (!Enumerate(devices)) {
        result.error = win::ERROR_GEN_FAILURE;
        result.reason
            = "the list of USB converters (" + sysfsRoot_ + "/bus/usb-serial/devices) cannot be read";
        return result;
    }

    // Held while choosing and opening, so that two openers never pick the same converter.
    std::lock_guard lock(mutex_);
    const FtdiDeviceInfo* chosen = nullptr;
    bool anyMatch = false;
    // Takes the first converter in number order with exactly this description whose path this
    // driver has not opened; with two matches, a first open takes the lower number, a second the
    // other, a third fails.
    for (const auto& d : devices) {
        if (d.description != wanted)
            continue;
        anyMatch = true;
        const bool ours = std::any_of(
            open_.begin(), open_.end(), [&](const auto& entry) { return entry.second == d.devicePath; });
        if (!ours) {
            chosen = &d;
            break;
        }
    }
    // The reason tells apart all matches in use here, no converters at all, and others attached,
    // listing each attached one with its port.
    if (!chosen) {
        result.error = win::ERROR_FILE_NOT_FOUND;
        if (anyMatch) {
            result.reason = "every USB converter with the description " + Quoted(wanted)
                + " is already in use by this program";
        } else if (devices.empty()) {
            result.reason = "no USB converter with the description " + Quoted(wanted)
                + " is attached (no FTDI USB converter is attached at all)";
        } else {
            result.reason
                = "no USB converter with the description " + Quoted(wanted) + " is attached (attached:";
            for (size_t i = 0; i < devices.size(); ++i)
                result.reason += (i ? ", " : " ") + Quoted(devices[i].description) + " on " + devices[i].port;
            result.reason += ")";
        }
        return result;
    }

    // Opened while still holding the lock, so no other opener can choose the same path before it
    // is recorded.
    result = OpenCommPort(chosen->devicePath.c_str());
    if (!result.Opened()) {
        // OpenCommPort's reason is kept and prefixed with the description asked for.
        result.reason = "USB converter " + Quoted(wanted) + " at " + result.reason;
        return result;
    }
    // Recorded only after a successful open; a failed open leaves open_ unchanged.
    open_[result.handle.raw()] = chosen->devicePath;
    return result;
}

bool FtdiDriver::Holds(HANDLE handle) const
{
    std::lock_guard lock(mutex_);
    if (open_.count(handle.raw()))
        return true;
    // Sets ERROR_INVALID_HANDLE for handles this driver did not open, so callers can just return
    // FALSE.
    win::SetLastError(win::ERROR_INVALID_HANDLE);
    return false;
}

std::string FtdiDriver::DevicePathOf(HANDLE handle) const
{
    std::lock_guard lock(mutex_);
    const auto it = open_.find(handle.raw());
    // Empty for a handle this driver does not hold.
    return it == open_.end() ? std::string() : it->second;
}

BOOL FtdiDriver::Close(HANDLE handle)
{
    {
        std::lock_guard lock(mutex_);
        // Forgotten here first, under the lock, so the path is free for the next opener even
        // before the line is closed.
        if (open_.erase(handle.raw()) == 0) {
            win::SetLastError(win::ERROR_INVALID_HANDLE);
            return win::FALSE;
        }
    }
    // The line itself is closed outside the lock.
    return CommLineCalls().Close(handle);
}

BOOL FtdiDriver::Read(HANDLE handle, void* buffer, DWORD count, DWORD* transferred)
{
    // Zeroed before the handle check, so a refused handle still reports no bytes moved.
    if (transferred)
        *transferred = 0;
    if (!Holds(handle))
        return win::FALSE;
    return CommLineCalls().Read(handle, buffer, count, transferred);
}

BOOL FtdiDriver::Write(HANDLE handle, const void* buffer, DWORD count, DWORD* transferred)
{
    if (transferred)
        *transferred = 0;
    if (!Holds(handle))
        return win::FALSE;
    return CommLineCalls().Write(handle, buffer, count, transferred);
}

unsigned long long FtdiDriver::QuietUs(HANDLE handle)
{
    // A handle not held here gives 0, the same as a line that has just received a byte.
    return Holds(handle) ? CommLineCalls().QuietUs(handle) : 0;
}

BOOL FtdiDriver::ExpectFrame(HANDLE handle, DWORD bytes, DWORD creditUs)
{
    return Holds(handle) ? CommLineCalls().ExpectFrame(handle, bytes, creditUs) : win::FALSE;
}

BOOL FtdiDriver::GetLineState(HANDLE handle, DCB* dcb)
{
    return Holds(handle) ? CommLineCalls().GetLineState(handle, dcb) : win::FALSE;
}

BOOL FtdiDriver::SetLineState(HANDLE handle, const DCB* dcb)
{
    return Holds(handle) ? CommLineCalls().SetLineState(handle, dcb) : win::FALSE;
}

BOOL FtdiDriver::SetTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts)
{
    return Holds(handle) ? CommLineCalls().SetTimeouts(handle, timeouts) : win::FALSE;
}

BOOL FtdiDriver::Purge(HANDLE handle, DWORD flags)
{
    return Holds(handle) ? CommLineCalls().Purge(handle, flags) : win::FALSE;
}

DWORD FtdiDriver::PurgeBuffers(HANDLE handle, DWORD mask)
{
    if (!Holds(handle))
        return kFtdiInvalidHandle;
    // Any bit besides the receive and transmit purges is refused.
    if (mask & ~(kFtdiPurgeRx | kFtdiPurgeTx))
        return kFtdiInvalidParameter;
    const DWORD flags
        = ((mask & kFtdiPurgeRx) ? PURGE_RXCLEAR : 0) | ((mask & kFtdiPurgeTx) ? PURGE_TXCLEAR : 0);
    // An empty mask succeeds without touching the line.
    if (flags == 0)
        return kFtdiOk;
    // Both directions are cleared, never aborted; a failed purge is reported as kFtdiIoError.
    return CommLineCalls().Purge(handle, flags) ? kFtdiOk : kFtdiIoError;
}

DWORD FtdiDriver::LastError(HANDLE handle)
{
    (void)handle; // the error belongs to the calling thread, as a failed open has no handle
    return win::GetLastError();
}

} // namespace io
