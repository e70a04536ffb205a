// The USB converter driver on a made-up sysfs tree whose device nodes are pseudo-terminals:
// which ports count as converters and in what order, opening by description, the refusals and
// their texts, and the line calls on an open converter.

#include "platform/io/FtdiDriver.h"
#include "platform/io/SerialLine.h"
#include "platform/base/Kernel.h"
#include "tests/support/FtdiFakeTree.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace io;
using testsupport::FakeConverter;
using testsupport::FtdiFakeTree;
using testsupport::PtyPair;

namespace {

// Asks CountDevices for the number of converters, then reads each description in index order into
// a buffer of kDescriptionSize; a non-Ok code is recorded as a test failure but the loop goes on.
std::vector<std::string> Descriptions(FtdiDriver& driver)
{
    std::vector<std::string> out;
    DWORD count = 0;
    EXPECT_EQ(driver.CountDevices(&count), kFtdiOk);
    for (DWORD i = 0; i < count; ++i) {
        char text[FtdiDriver::kDescriptionSize];
        EXPECT_EQ(driver.DescriptionByIndex(i, text), kFtdiOk);
        out.emplace_back(text);
    }
    return out;
}

// rfind from position 0 can only match at index 0, so this is true exactly when head is a prefix
// of text, and always true for an empty head.
bool StartsWith(const std::string& text, const std::string& head)
{
    return text.rfind(head, 0) == 0;
}

// Converters are added out of order at ttyUSB10, 2, 0, 3 and 4. They have to be listed by tty
// number, so ttyUSB10 comes last even though as text it would sort before ttyUSB2.
TEST(FtdiDriverList, OnlyFtdiConvertersInTtyOrder)
{
    FtdiFakeTree tree;
    // Its 80 characters come back as only the first 63 from the list call.
    const std::string longName(80, 'x');
    tree.Add(10, { "Tavrinox" });
    FakeConverter ownVendor("q-dox"); // still driven by ftdi_sio
    ownVendor.vendorId = 0x1234;
    tree.Add(2, ownVendor);
    // A different vendor id and the cp210x driver, so this port is expected to be left out.
    FakeConverter other("CP2102 USB to UART");
    other.vendorId = 0x10c4;
    other.driver = "cp210x";
    tree.Add(0, other);
    FakeConverter noDriverLink("USB <-> Serial"); // FTDI's vendor id is enough
    noDriverLink.driver = "";
    tree.Add(3, noDriverLink);
    tree.Add(4, { longName });
    // The dangling entry at tty 7 is expected to be left out of the list too.
    tree.AddDangling(7);
    FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    EXPECT_EQ(Descriptions(driver),
        (std::vector<std::string> { "q-dox", "USB <-> Serial", std::string(63, 'x'), "Tavrinox" }));
    char text[FtdiDriver::kDescriptionSize];
    // Index 4 equals the count of four, the first index past the end.
    EXPECT_EQ(driver.DescriptionByIndex(4, text), kFtdiDeviceNotFound);

    // The full records follow the same order as the descriptions; the product id, the manufacturer
    // and the serial number are left at FakeConverter's defaults.
    const auto devices = driver.Devices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].port, "ttyUSB2");
    EXPECT_EQ(devices[0].devicePath, tree.DevDir() + "/ttyUSB2");
    EXPECT_EQ(devices[0].vendorId, 0x1234u);
    EXPECT_EQ(devices[0].productId, 0x6001u);
    EXPECT_EQ(devices[0].manufacturer, "FTDI");
    EXPECT_EQ(devices[0].serialNumber, "A1B2C3");
    EXPECT_EQ(devices[2].description, longName); // only the list call cuts it
}

// Paths that do not exist stand for a machine with no USB serial bus at all.
TEST(FtdiDriverList, NoUsbSerialBusMeansNoConverters)
{
    FtdiDriver driver("/tmp/tav-no-such-sysfs", "/tmp/tav-no-such-dev");
    // The count is preset to 99, so a count that was left unwritten would fail the check.
    DWORD count = 99;
    EXPECT_EQ(driver.CountDevices(&count), kFtdiOk);
    EXPECT_EQ(count, 0u);
    const LineOpen opened = driver.OpenByDescription("Tavrinox");
    EXPECT_EQ(opened.handle, win::INVALID_HANDLE_VALUE);
    // LastError, asked with INVALID_HANDLE_VALUE, reports why the last failed open failed.
    EXPECT_EQ(driver.LastError(win::INVALID_HANDLE_VALUE), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(opened.reason,
        "no USB converter with the description \"Tavrinox\" is attached (no FTDI USB converter is attached "
        "at all)");
}

// The converter's device node is the slave of a pseudo-terminal, so the test can play the far end
// through the master.
TEST(FtdiDriverOpen, DrivesTheConvertersLine)
{
    PtyPair pty;
    FtdiFakeTree tree;
    tree.Add(0, { "USB <-> Serial", pty.SlavePath() });
    FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    const LineOpen opened = driver.OpenByDescription("USB <-> Serial");
    const HANDLE h = opened.handle;
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE) << opened.reason;
    EXPECT_EQ(opened.reason, "");
    // The path reported is the tree's node for ttyUSB0, not the pseudo-terminal's own path.
    EXPECT_EQ(driver.DevicePathOf(h), tree.DevDir() + "/ttyUSB0");

    // Changes the speed and the stop bits, then reads the state back to check that the line really
    // took them.
    DCB dcb;
    ASSERT_TRUE(driver.GetLineState(h, &dcb));
    dcb.BaudRate = 19200;
    dcb.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(driver.SetLineState(h, &dcb));
    DCB back;
    ASSERT_TRUE(driver.GetLineState(h, &back));
    EXPECT_EQ(back.BaudRate, 19200u);
    EXPECT_EQ(back.StopBits, TWOSTOPBITS);

    // In Win32 field order this is a 50 ms read total constant and a 50 ms write total constant,
    // with no interval or per-byte parts.
    const COMMTIMEOUTS t { 0, 0, 50, 0, 50 };
    ASSERT_TRUE(driver.SetTimeouts(h, &t));
    ASSERT_EQ(::write(pty.MasterFd(), "abc", 3), 3);
    char got[8] = {};
    DWORD n = 0;
    // Five bytes are asked for but only three are sent, so the read still succeeds and reports n =
    // 3 once the 50 ms run out.
    ASSERT_TRUE(driver.Read(h, got, 5, &n)); // two short: the time-out ends it
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::string(got, n), "abc");
    ASSERT_TRUE(driver.Write(h, "xyz", 3, &n));
    EXPECT_EQ(n, 3u);
    ::usleep(20000);
    char far[8] = {};
    // The bytes written through the driver reach the master end.
    EXPECT_EQ(::read(pty.MasterFd(), far, sizeof far), 3);

    // Purged input is gone before the next read.
    ASSERT_EQ(::write(pty.MasterFd(), "stale", 5), 5);
    ::usleep(20000);
    // The pause first lets "stale" reach the converter's input queue; once it is purged, the next
    // read ends on the time-out with nothing.
    EXPECT_EQ(driver.PurgeBuffers(h, kFtdiPurgeRx | kFtdiPurgeTx), kFtdiOk);
    ASSERT_TRUE(driver.Read(h, got, 1, &n));
    EXPECT_EQ(n, 0u);
    // A mask of 4 is refused as an invalid parameter.
    EXPECT_EQ(driver.PurgeBuffers(h, 4), kFtdiInvalidParameter);
    // Purge takes the Win32 purge flags and answers with a bool instead of a status code.
    EXPECT_TRUE(driver.Purge(h, PURGE_RXCLEAR | PURGE_TXCLEAR));

    ASSERT_TRUE(driver.Close(h));
    // A closed handle is refused everywhere, and never reaches the line.
    EXPECT_FALSE(driver.Close(h));
    EXPECT_FALSE(driver.Read(h, got, 1, &n));
    // The refused read leaves ERROR_INVALID_HANDLE for the closed handle.
    EXPECT_EQ(driver.LastError(h), win::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(driver.Write(h, "x", 1, &n));
    EXPECT_FALSE(driver.GetLineState(h, &dcb));
    EXPECT_FALSE(driver.SetTimeouts(h, &t));
    EXPECT_EQ(driver.PurgeBuffers(h, 3), kFtdiInvalidHandle);
    EXPECT_EQ(driver.DevicePathOf(h), "");
}

// Two converters share a description. Each open takes the lowest-numbered one that this driver
// does not already hold, and once ttyUSB0 is closed it is the one taken again.
TEST(FtdiDriverOpen, TakesTheFirstConverterNotAlreadyOpenHere)
{
    PtyPair a, b;
    FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", a.SlavePath() });
    tree.Add(1, { "Tavrinox", b.SlavePath() });
    FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    const HANDLE first = driver.OpenByDescription("Tavrinox").handle;
    const LineOpen secondOpen = driver.OpenByDescription("Tavrinox");
    const HANDLE second = secondOpen.handle;
    ASSERT_NE(first, win::INVALID_HANDLE_VALUE);
    ASSERT_NE(second, win::INVALID_HANDLE_VALUE) << secondOpen.reason;
    EXPECT_EQ(driver.DevicePathOf(first), tree.DevDir() + "/ttyUSB0");
    EXPECT_EQ(driver.DevicePathOf(second), tree.DevDir() + "/ttyUSB1");

    const LineOpen none = driver.OpenByDescription("Tavrinox");
    EXPECT_EQ(none.handle, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.LastError(win::INVALID_HANDLE_VALUE), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(none.reason,
        "every USB converter with the description \"Tavrinox\" is already in use by this program");

    ASSERT_TRUE(driver.Close(first));
    const HANDLE third = driver.OpenByDescription("Tavrinox").handle;
    EXPECT_EQ(driver.DevicePathOf(third), tree.DevDir() + "/ttyUSB0");
}

// Runs the open as a user without the device's permissions: an unprivileged child when we are
// root (whom file modes do not stop), else the device is made unreadable to us.
void OpenWithoutPermission(FtdiDriver& driver, const std::string& node, DWORD& error, std::string& text)
{
    // With mode 0 on the pseudo-terminal node, no one but root can open it.
    ASSERT_EQ(::chmod(node.c_str(), 0), 0);
    if (::geteuid() != 0) {
        const LineOpen opened = driver.OpenByDescription("Tavrinox");
        EXPECT_EQ(opened.handle, win::INVALID_HANDLE_VALUE);
        error = driver.LastError(win::INVALID_HANDLE_VALUE);
        text = opened.reason;
        return;
    }
    // The pipe carries the child's error code and then its refusal text back to the parent.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The child drops to uid and gid 65534 before trying the open; exit 2 means the drop
        // failed, 3 a failed write to the pipe, 1 an open that worked, and 0 the expected refusal.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const LineOpen result = driver.OpenByDescription("Tavrinox");
        const bool opened = result.Opened();
        const DWORD e = driver.LastError(win::INVALID_HANDLE_VALUE);
        const std::string t = result.reason;
        // The error goes first with its fixed size and the text after it without a length, so the
        // parent reads the text until end of file.
        if (::write(fds[1], &e, sizeof e) != sizeof e
            || ::write(fds[1], t.data(), t.size()) != static_cast<ssize_t>(t.size()))
            ::_exit(3);
        ::_exit(opened ? 1 : 0);
    }
    ::close(fds[1]);
    // The parent closed its own write end, so the loop below ends when the child exits and its
    // write end closes.
    ASSERT_EQ(::read(fds[0], &error, sizeof error), static_cast<ssize_t>(sizeof error));
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The parent requires exit status 0, which means the child's open was refused.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Each refusal has to name the converter, its node and the cause, and has to set the matching
// Win32 error.
TEST(FtdiDriverOpen, RefusalsSayWhichConverterAndWhy)
{
    PtyPair held, locked, plain;
    FtdiFakeTree tree;
    tree.Add(0, { "USB <-> Serial", held.SlavePath() });
    tree.Add(1, { "Z4R" }); // listed, but its tty has gone
    tree.Add(2, { "Tavrinox", locked.SlavePath() });
    FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    // Another program holds the converter.
    SerialLine other;
    // A separate SerialLine holds ttyUSB0 open, and the driver is expected to report ACCESS_DENIED
    // for it.
    ASSERT_EQ(other.Open(held.SlavePath()), 0);
    LineOpen opened = driver.OpenByDescription("USB <-> Serial");
    EXPECT_EQ(opened.handle, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.LastError(win::INVALID_HANDLE_VALUE), win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(opened.reason,
        "USB converter \"USB <-> Serial\" at " + tree.DevDir()
            + "/ttyUSB0: the port is in use by another program");

    // Z4R has no pseudo-terminal behind it, so its node is missing; only the start of the text is
    // checked because more may follow it.
    opened = driver.OpenByDescription("Z4R");
    EXPECT_EQ(opened.handle, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.LastError(win::INVALID_HANDLE_VALUE), win::ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(StartsWith(opened.reason,
        "USB converter \"Z4R\" at " + tree.DevDir() + "/ttyUSB1: the device does not exist"))
        << opened.reason;

    // With no match for the description, the refusal lists every attached converter with its tty,
    // in tty order.
    opened = driver.OpenByDescription("q-dox");
    EXPECT_EQ(opened.handle, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.LastError(win::INVALID_HANDLE_VALUE), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(opened.reason,
        "no USB converter with the description \"q-dox\" is attached (attached: \"USB <-> Serial\" on "
        "ttyUSB0, \"Z4R\" on ttyUSB1, \"Tavrinox\" on ttyUSB2)");

    DWORD error = 0;
    std::string text;
    // This runs last, because it leaves the Tavrinox node with mode 0.
    OpenWithoutPermission(driver, locked.SlavePath(), error, text);
    EXPECT_EQ(error, win::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(StartsWith(text,
        "USB converter \"Tavrinox\" at " + tree.DevDir()
            + "/ttyUSB2: permission denied; add your user to the dialout group"))
        << text;
}

} // namespace
