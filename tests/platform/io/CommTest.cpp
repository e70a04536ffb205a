// The COM calls on real pseudo-terminals: opening by name and path, exclusive use, the error
// codes and texts, line state, time-outs, purge and the state put back on close.

#include "platform/io/Comm.h"
#include "platform/base/Kernel.h"
#include "platform/io/CommDeviceMap.h"
#include "platform/rtl/Registry.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace io;
using testsupport::PtyPair;

namespace {

HANDLE Open(const std::string& name)
{
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, HANDLE());
}

void Feed(const PtyPair& pty, const std::string& bytes)
{
    ASSERT_EQ(::write(pty.MasterFd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(CommName, ComNamesAndOnlyThoseParse)
{
    const std::pair<const char*, int> good[]
        = { { "COM0", 0 }, { "COM2", 2 }, { "com1", 1 }, { "\\\\.\\COM12", 12 } };
    for (const auto& [name, index] : good) {
        int got = -1;
        EXPECT_TRUE(ParseCommName(name, got)) << name;
        EXPECT_EQ(got, index) << name;
    }
    for (const char* name : { "COM", "COMX", "COM1a", "LPT1", "", "COM99999", "/dev/ttyS0" }) {
        int got = -1;
        EXPECT_FALSE(ParseCommName(name, got)) << name;
    }
}

// A private registry store for one test.
class CommDeviceMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/tav-devmap-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        rtl::RegistryStore::SetFileName(dir_ + "/registry");
    }
    void TearDown() override
    {
        rtl::RegistryStore::SetFileName("");
        std::filesystem::remove_all(dir_);
    }
    void Map(const std::string& name, const std::string& path)
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kCommDeviceMapKey, true));
        reg.WriteString(name, path);
    }

    std::string dir_;
};

TEST_F(CommDeviceMapTest, UnmappedNamesAreTheUsbTtys)
{
    EXPECT_EQ(CommDevicePath(0), "/dev/ttyUSB0");
    EXPECT_EQ(CommDevicePath(2), "/dev/ttyUSB2");
}

TEST_F(CommDeviceMapTest, AValuePointsAComNameAtADevice)
{
    PtyPair pty;
    Map("COM0", pty.SlavePath());
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kCommDeviceMapKey, true));
        reg.WriteInteger("COM3", 5);
    }
    EXPECT_EQ(CommDevicePath(0), pty.SlavePath());
    EXPECT_EQ(CommDevicePath(1), "/dev/ttyUSB1"); // no value: the default
    EXPECT_EQ(CommDevicePath(3), "/dev/ttyUSB3"); // not a string: the default
    for (const char* name : { "COM0", "\\\\.\\COM0", "com0" }) {
        const LineOpen opened = OpenCommPort(name);
        ASSERT_TRUE(opened.Opened()) << name << ": " << opened.reason;
        EXPECT_TRUE(CloseHandle(opened.handle));
    }
    Map("COM0", "/dev/tav-unplugged");
    EXPECT_EQ(Open("COM0"), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenCommPort("COM0").reason,
        "COM0 (/dev/tav-unplugged): the device does not exist; is the converter plugged in?");
}

TEST(CommOpen, FailuresSayWhichDeviceAndWhy)
{
    struct Case {
        std::string name;
        DWORD error;
        std::string text;
    };
    PtyPair held;
    const HANDLE holder = Open(held.SlavePath());
    ASSERT_NE(holder, win::INVALID_HANDLE_VALUE);
    char regular[] = "/tmp/tav-comm-XXXXXX";
    const int fd = ::mkstemp(regular);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const Case cases[] = {
        { "COM250", win::ERROR_FILE_NOT_FOUND, "COM250 (/dev/ttyUSB250): the device does not exist" },
        { "/dev/tav-none", win::ERROR_FILE_NOT_FOUND, "/dev/tav-none: the device does not exist" },
        { held.SlavePath(), win::ERROR_ACCESS_DENIED,
            held.SlavePath() + ": the port is in use by another program" },
        { regular, win::ERROR_GEN_FAILURE, std::string(regular) + ": the device is not a serial line" },
        { "LPT1", win::ERROR_FILE_NOT_FOUND, "LPT1: not a serial port name" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.name), win::INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(win::GetLastError(), c.error) << c.name;
        const LineOpen opened = OpenCommPort(c.name.c_str());
        EXPECT_FALSE(opened.Opened()) << c.name;
        EXPECT_EQ(opened.error, c.error) << c.name;
        EXPECT_EQ(opened.reason.rfind(c.text, 0), 0u) << opened.reason;
    }
    ::unlink(regular);
    EXPECT_EQ(CreateFileA(held.SlavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 1, nullptr, OPEN_EXISTING,
                  0, HANDLE()),
        win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);

    // Released, the port opens, with no failure to tell.
    ASSERT_TRUE(CloseHandle(holder));
    const LineOpen opened = OpenCommPort(held.SlavePath().c_str());
    const HANDLE again = opened.handle;
    EXPECT_NE(again, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(opened.error, win::ERROR_SUCCESS);
    EXPECT_EQ(opened.reason, "");
    EXPECT_TRUE(CloseHandle(again));
    // A closed handle is dead for good.
    EXPECT_FALSE(CloseHandle(again));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    DWORD n = 0;
    char byte;
    EXPECT_FALSE(ReadFile(again, &byte, 1, &n, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
}

TEST(CommState, SetsTheLineAndPutsItBackOnClose)
{
    PtyPair pty;
    termios before {};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &before), 0);
    before.c_lflag |= ECHO | ICANON;
    ::cfsetspeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(pty.SlaveFd(), TCSANOW, &before), 0);

    const HANDLE h = Open(pty.SlavePath());
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    DCB dcb;
    ASSERT_TRUE(GetCommState(h, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    dcb.BaudRate = 57600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(h, &dcb));
    DCB read;
    ASSERT_TRUE(GetCommState(h, &read));
    EXPECT_EQ(read.BaudRate, 57600u);
    EXPECT_EQ(read.StopBits, TWOSTOPBITS);
    // (A pseudo-terminal always reports 8 bits without parity, whatever it was told.)

    const std::pair<const char*, void (*)(DCB&)> refused[] = {
        { "odd rate", [](DCB& d) { d.BaudRate = 12345; } },
        { "4 data bits", [](DCB& d) { d.ByteSize = 4; } },
        { "1.5 stop bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; } },
        { "parity 5", [](DCB& d) { d.Parity = 5; } },
        { "DSR flow", [](DCB& d) { d.fOutxDsrFlow = 1; } },
    };
    for (const auto& [what, change] : refused) {
        DCB bad = read;
        change(bad);
        EXPECT_FALSE(SetCommState(h, &bad)) << what;
        EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER) << what;
    }

    ASSERT_TRUE(CloseHandle(h));
    termios after {};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_lflag & ICANON);
}

TEST(CommTransfer, ReadsWithTotalTimeOutsWritesAndPurges)
{
    PtyPair pty;
    const HANDLE h = Open(pty.SlavePath());
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    COMMTIMEOUTS t {};
    t.ReadTotalTimeoutConstant = 30;
    ASSERT_TRUE(SetCommTimeouts(h, &t));

    char buffer[16] = {};
    DWORD n = 99;
    // Nothing there: the read ends after its time-out, successfully, with nothing.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ReadFile(h, buffer, 4, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Fewer bytes than asked: what came.
    Feed(pty, "ab");
    ASSERT_TRUE(ReadFile(h, buffer, 4, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "ab");

    // Everything asked for, across two arrivals.
    Feed(pty, "cd");
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Feed(pty, "ef");
    });
    t.ReadTotalTimeoutConstant = 2000;
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    ASSERT_TRUE(ReadFile(h, buffer, 4, &n, nullptr));
    late.join();
    EXPECT_EQ(std::string(buffer, n), "cdef");

    // MAXDWORD interval and no totals: at once, with what is there.
    t = {};
    t.ReadIntervalTimeout = MAXDWORD;
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    ASSERT_TRUE(ReadFile(h, buffer, 4, &n, nullptr));
    EXPECT_EQ(n, 0u);

    // Purged input is gone.
    Feed(pty, "stale");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR));
    ASSERT_TRUE(ReadFile(h, buffer, 4, &n, nullptr));
    EXPECT_EQ(n, 0u);

    // Writes reach the other end.
    t.WriteTotalTimeoutConstant = 100;
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    ASSERT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
    EXPECT_EQ(n, 5u);
    EXPECT_TRUE(FlushFileBuffers(h));
    char got[8] = {};
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(::read(pty.MasterFd(), got, sizeof got), 5);
    EXPECT_EQ(std::string(got, 5), "hello");

    // An unplugged device fails the read instead of timing out.
    pty.Hangup();
    t = {};
    t.ReadTotalTimeoutConstant = 1000;
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    EXPECT_FALSE(ReadFile(h, buffer, 4, &n, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_IO_DEVICE);
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));
}

} // namespace

// The silence before the next request counts from when an announced reply could have ended on
// the wire when it was taken late, by no more than the credit the caller gave: a reader that woke
// late has kept that much silence already, and the credit is what the caller's gap holds beyond
// the 3.5 characters the wire must see. Without credit, or for bytes nobody announced, it counts
// from their taking.
TEST(CommTransfer, AReplyTakenLateCountsItsSilenceFromWhenItCouldHaveEndedWithinTheCredit)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* what;
        bool announced;
        DWORD creditUs;
    };
    const Case cases[] = {
        { "announced, 300 us of credit", true, 300 },
        { "announced, no credit", true, 0 },
        { "not announced", false, 300 },
    };
    for (const Case& c : cases) {
        PtyPair pty;
        const HANDLE h = Open(pty.SlavePath());
        ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
        DCB dcb;
        ASSERT_TRUE(GetCommState(h, &dcb));
        dcb.BaudRate = 57600;
        ASSERT_TRUE(SetCommState(h, &dcb));
        COMMTIMEOUTS t {};
        t.ReadTotalTimeoutConstant = 1000;
        t.WriteTotalTimeoutConstant = 1000;
        ASSERT_TRUE(SetCommTimeouts(h, &t));
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(h, "request!", 8, &n, nullptr));
        if (c.announced) {
            ASSERT_TRUE(CommExpectFrame(h, 7, c.creditUs));
        }
        Feed(pty, "answer!");
        // Long after the reply could have ended (about 3.2 ms after the request was written).
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto before = Clock::now();
        char reply[8] = {};
        ASSERT_TRUE(ReadFile(h, reply, 7, &n, nullptr));
        ASSERT_EQ(n, 7u) << c.what;
        const unsigned long long quiet = CommQuietUs(h);
        const auto sinceBefore = static_cast<unsigned long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before).count());
        const unsigned long long credit = c.announced ? c.creditUs : 0;
        EXPECT_GE(quiet, credit) << c.what;
        EXPECT_LE(quiet, credit + sinceBefore + 1) << c.what;
        ASSERT_TRUE(CloseHandle(h));
    }
}
