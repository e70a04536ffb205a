/*
 * Builds a throwaway sysfs-like tree under a fresh temporary directory so tests can describe USB
 * serial converters without real hardware. The constructor creates the root plus the sys and dev
 * folders; Add writes a converter's USB attribute files and links its port into
 * bus/usb-serial/devices; AddDangling leaves a bus entry pointing at nothing. The destructor
 * deletes the whole tree.
 */
#include "tests/support/FtdiFakeTree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file);
    out << text << '\n';
    // Checked after the write, so both a failed open and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string Hex4(unsigned value)
{
    char text[8];
    // Keeps the low 16 bits as four lowercase hex digits: 0x403 gives "0403" and 0x16001 gives
    // "6001".
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

} // namespace

FtdiFakeTree::FtdiFakeTree()
{
    char name[] = "/tmp/tav-usbtree-XXXXXX";
    if (!::mkdtemp(name))
        throw std::runtime_error("mkdtemp failed");
    root_ = name;
    // Readable by everyone, so that a test may look at it as an unprivileged user.
    ::chmod(name, 0755);
    sysfs_ = root_ + "/sys";
    dev_ = root_ + "/dev";
    fs::create_directories(fs::path(sysfs_) / "bus" / "usb-serial" / "devices");
    fs::create_directories(dev_);
}

FtdiFakeTree::~FtdiFakeTree()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(root_, ec);
}

void FtdiFakeTree::Add(int number, const FakeConverter& c)
{
    const std::string port = "ttyUSB" + std::to_string(number);
    // The bus port is one above the number: ttyUSB0 sits under usb1/1-1, interface 1-1:1.0.
    const std::string busPort = "1-" + std::to_string(number + 1);
    const fs::path usb = fs::path(sysfs_) / "devices" / "pci0000:00" / "0000:00:14.0" / "usb1" / busPort;
    const fs::path portDir = usb / (busPort + ":1.0") / port;
    fs::create_directories(portDir);
    WriteFile(usb / "idVendor", Hex4(c.vendorId));
    WriteFile(usb / "idProduct", Hex4(c.productId));
    WriteFile(usb / "product", c.description);
    WriteFile(usb / "manufacturer", c.manufacturer);
    WriteFile(usb / "serial", c.serialNumber);
    if (!c.driver.empty()) {
        const fs::path driver = fs::path(sysfs_) / "bus" / "usb-serial" / "drivers" / c.driver;
        fs::create_directories(driver);
        fs::create_directory_symlink(driver, portDir / "driver");
    }
    fs::create_directory_symlink(portDir, fs::path(sysfs_) / "bus" / "usb-serial" / "devices" / port);
    if (!c.target.empty())
        fs::create_symlink(c.target, fs::path(dev_) / port);
}

void FtdiFakeTree::AddDangling(int number)
{
    const std::string port = "ttyUSB" + std::to_string(number);
    // Nothing is created under devices/gone, so this link never resolves.
    fs::create_directory_symlink(fs::path(sysfs_) / "devices" / "gone" / port,
        fs::path(sysfs_) / "bus" / "usb-serial" / "devices" / port);
}

} // namespace testsupport
