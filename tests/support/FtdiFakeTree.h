#pragma once

// A made-up machine for the USB converter driver: a sysfs tree in a private temporary directory
// that describes converters as the kernel's usb-serial bus does (bus/usb-serial/devices/ttyUSBn
// linking to the port's directory under its USB device, which carries product, manufacturer,
// serial, idVendor and idProduct), and a device directory whose ttyUSBn nodes point at whatever
// the test gives (a pseudo-terminal, usually). Everything is removed with the tree.

#include <string>
#include <utility>

namespace testsupport {

struct FakeConverter {
    FakeConverter(std::string desc, std::string node = {})
        : description(std::move(desc))
        , target(std::move(node))
    {
    }

    std::string description; // the USB product string
    std::string target; // what the /dev node points at; empty: no node
    unsigned vendorId = 0x0403;
    unsigned productId = 0x6001;
    std::string driver = "ftdi_sio"; // empty: no driver link
    std::string manufacturer = "FTDI";
    std::string serialNumber = "A1B2C3";
};

class FtdiFakeTree {
public:
    FtdiFakeTree(); // throws std::runtime_error when no temporary directory can be had
    ~FtdiFakeTree();
    FtdiFakeTree(const FtdiFakeTree&) = delete;
    FtdiFakeTree& operator=(const FtdiFakeTree&) = delete;

    const std::string& SysfsRoot() const { return sysfs_; }
    const std::string& DevDir() const { return dev_; }

    // Adds converter ttyUSB<number>.
    void Add(int number, const FakeConverter& converter);
    // Adds a bus entry that leads nowhere (a converter pulled out while the bus was listed).
    void AddDangling(int number);

private:
    std::string root_;
    std::string sysfs_;
    std::string dev_;
};

} // namespace testsupport
