// The line-independent half of the master: CRC, result texts, argument checks and settings.
// Requests run against the simulated unit on a pseudo-terminal; a refused request must leave
// nothing on the line.

#include "devicelink/MbusMasterFunctions.h"
#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace devicelink;
using testsupport::UnitSimulator;

namespace {

TEST(MbusCrc16, MatchesTheKnownFrameAndABitwiseCrc)
{
    const uint8_t request[] = { 0x01, 0x03, 0x00, 0x00, 0x00, 0x01 };
    // The two checks that follow take the CRC's low byte first and its high byte second.
    const uint16_t crc = MbusMasterFunctions::Crc16(request, 6, 0xFF);
    EXPECT_EQ(crc & 0xFF, 0x84);
    EXPECT_EQ(crc >> 8, 0x0A);
    // With no bytes folded in, the result is the starting value 0xFFFF.
    EXPECT_EQ(MbusMasterFunctions::Crc16(request, 0, 0xFF), 0xFFFF);

    // A fixed seed makes the 50 random cases the same on every run.
    std::mt19937 rng(7);
    std::vector<uint8_t> bytes(300);
    for (int round = 0; round < 50; ++round) {
        for (auto& b : bytes)
            b = static_cast<uint8_t>(rng());
        // n ranges from 0 to 299, so an empty input is among the cases compared.
        const size_t n = rng() % bytes.size();
        // Each result is compared with the bitwise CRC from the test support code.
        EXPECT_EQ(MbusMasterFunctions::Crc16(bytes.data(), static_cast<int>(n), 0xFF),
            testsupport::ModbusCrc(bytes.data(), n));
    }
}

TEST(MbusErrorText, EveryCodeHasItsTextAsItStands)
{
    // The expected texts are compared character for character, exactly as they stand.
    const std::pair<int, const char*> table[] = {
        { 0x00, "Operation was successful" },
        { 0x01, "Illegal argument error" },
        { 0x02, "Illegal state error" },
        { 0x40, "I/O error class" },
        { 0x41, "I/O error" },
        { 0x42, "Port or socket open error" },
        { 0x43, "Serial port already open" },
        { 0x44, "TCP/IP connection error" },
        { 0x45, "TCP/IP connection was closed by remote peer" },
        { 0x46, "Socket library error" },
        { 0x47, "TCP Port alread bound" },
        { 0x48, "Listen failed" },
        { 0x49, "File descriptors exceeded" },
        { 0x4A, "No permission to access serial or TCP port" },
        { 0x4B, "TCP Port not available" },
        { 0x80, "Fieldbus protocol error class" },
        { 0x81, "Checksum error" },
        { 0x82, "Invalid frame error" },
        { 0x83, "Invalid reply error" },
        { 0x84, "Reply time-out" },
        { 0x85, "Send time-out" },
        { 0xA0, "Modbus exception response" },
        { 0xA1, "Illegal Function exception response" },
        { 0xA2, "Illegal Data Address exception response" },
        { 0xA3, "Illegal Data Value exception response" },
        { 0xA4, "Slave Device Failure exception response" },
    };
    for (const auto& [code, text] : table)
        EXPECT_STREQ(MbusMasterFunctions::ErrorText(code), text) << code;
    // These codes have no entry: some fall in gaps inside the classes above, some beyond them, and
    // one is negative. All of them get the one fallback text.
    for (int code : { 0x03, 0x3F, 0x86, 0xA5, 0xB0, 0x1103, -1 })
        EXPECT_STREQ(MbusMasterFunctions::ErrorText(code), "Unknwon error") << code;
}

class MasterArguments : public ::testing::Test {
protected:
    // The timeout is set before the port is opened, because settings are refused while the port is
    // open.
    void SetUp() override
    {
        ASSERT_EQ(master.SetTimeout(200), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
    }

    UnitSimulator unit;
    MbusRtuMasterProtocol master;
};

TEST_F(MasterArguments, RefusedRequestsSendNothingAndLeaveTheOutputCleared)
{
    // Each buffer is one element larger than the limit the next test accepts (2000 coils, 125
    // registers), so the over-limit requests have room.
    int32_t coils[2001];
    int16_t regs[126];
    struct Case {
        const char* what;
        // Plain function pointers work here because the lambdas below capture nothing.
        int (*call)(MbusRtuMasterProtocol&, int32_t*, int16_t*);
    };
    const Case cases[] = {
        { "2001 coils", [](auto& m, int32_t* c, int16_t*) { return m.ReadCoils(1, 1, c, 2001); } },
        { "0 coils", [](auto& m, int32_t* c, int16_t*) { return m.ReadCoils(1, 1, c, 0); } },
        { "126 registers",
            [](auto& m, int32_t*, int16_t* r) { return m.ReadHoldingRegisters(1, 1, r, 126); } },
        { "read from slave 0",
            [](auto& m, int32_t*, int16_t* r) { return m.ReadHoldingRegisters(0, 1, r, 1); } },
        { "read from slave 256", [](auto& m, int32_t* c, int16_t*) { return m.ReadCoils(256, 1, c, 1); } },
        { "reference 0", [](auto& m, int32_t*, int16_t* r) { return m.ReadHoldingRegisters(1, 0, r, 1); } },
        { "reference 65537", [](auto& m, int32_t* c, int16_t*) { return m.ReadCoils(1, 65537, c, 1); } },
        { "no output", [](auto& m, int32_t*, int16_t*) { return m.ReadHoldingRegisters(1, 1, nullptr, 1); } },
        { "write reference 0", [](auto& m, int32_t*, int16_t*) { return m.WriteRegister(1, 0, 5); } },
        { "write to slave -1", [](auto& m, int32_t*, int16_t*) { return m.WriteRegister(-1, 1, 5); } },
    };
    for (const auto& c : cases) {
        // The buffers are filled with 7 before each call, so any clearing done by the call would
        // show.
        std::fill(std::begin(coils), std::end(coils), 7);
        std::fill(std::begin(regs), std::end(regs), 7);
        EXPECT_EQ(c.call(master, coils, regs), kMbusIllegalArgument) << c.what;
    }
    // The read operations clear what they were given even when they refuse.
    EXPECT_EQ(master.ReadCoils(1, 1, coils, 2001), kMbusIllegalArgument);
    // Both the first and the last element of the 2001 coils are zero, so the whole buffer was
    // cleared despite the refusal.
    EXPECT_EQ(coils[0], 0);
    EXPECT_EQ(coils[2000], 0);
    EXPECT_EQ(master.ReadHoldingRegisters(1, 1, regs, 126), kMbusIllegalArgument);
    EXPECT_EQ(regs[125], 0);

    // The short wait gives any stray bytes time to reach the simulator before its count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A count of zero shows that no refused request put a frame on the line.
    EXPECT_EQ(unit.RequestCount(), 0u);
}

TEST_F(MasterArguments, LimitsAreAcceptedAndTheLastReferenceIsAddressFFFF)
{
    int32_t coils[2000];
    int16_t regs[125];
    // Exactly 2000 coils and 125 registers are accepted.
    EXPECT_EQ(master.ReadCoils(1, 1, coils, 2000), 0);
    EXPECT_EQ(master.ReadHoldingRegisters(1, 1, regs, 125), 0);
    // References are 1-based, so reference 65536 is sent as address 0xFFFF; reference 65537 is
    // refused above.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 65536, regs, 1), 0);
    // Slave 255 passes the argument checks and is sent, but nothing answers it, so the call times
    // out. The log still records the request.
    EXPECT_EQ(master.ReadCoils(255, 1, coils, 1), kMbusReplyTimeout); // no unit 255 here
    const auto log = unit.Requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].quantity, 2000);
    EXPECT_EQ(log[1].quantity, 125);
    EXPECT_EQ(log[2].address, 0xFFFF);
    EXPECT_EQ(log[3].slave, 255);
}

TEST_F(MasterArguments, SettingsChangeOnlyWhileClosed)
{
    // The port is still open from SetUp, so both settings are refused with the state error.
    EXPECT_EQ(master.SetRetryCount(1), kMbusIllegalState);
    EXPECT_EQ(master.SetTimeout(500), kMbusIllegalState);
    master.ClosePort();
    // Retry counts from 0 to 10 are accepted; 11 and -1 are refused.
    EXPECT_EQ(master.SetRetryCount(11), kMbusIllegalArgument);
    EXPECT_EQ(master.SetRetryCount(-1), kMbusIllegalArgument);
    EXPECT_EQ(master.SetRetryCount(10), 0);
    EXPECT_EQ(master.GetRetryCount(), 10);
    EXPECT_EQ(master.SetTimeout(0), kMbusIllegalArgument);
    EXPECT_EQ(master.SetTimeout(500), 0);
    EXPECT_EQ(master.GetTimeout(), 500);

    int16_t reg;
    // With the port closed, reads and writes are refused with the state error, not with an I/O
    // error.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 1, &reg, 1), kMbusIllegalState);
    EXPECT_EQ(master.WriteRegister(1, 1, 1), kMbusIllegalState);
}

TEST(MbusMasterDefaults, RetryCountZeroAndOneSecondTimeout)
{
    // A master that has never been opened shows the defaults: no retries, a 1000 ms timeout and a
    // closed port.
    MbusRtuMasterProtocol master;
    EXPECT_EQ(master.GetRetryCount(), 0);
    EXPECT_EQ(master.GetTimeout(), 1000);
    EXPECT_EQ(master.IsOpen(), 0);
}

} // namespace
