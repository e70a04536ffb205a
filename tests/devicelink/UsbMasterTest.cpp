// The USB master on converters described by a made-up sysfs tree whose device nodes are
// pseudo-terminals served by the simulated unit: opening by description, the failures and their
// texts, the order of the line calls in one exchange, and reads of the unit.

#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuOverUSBMasterProtocol.h"
#include "devicelink/PortResult.h"
#include "platform/io/SerialLine.h"
#include "tests/support/FtdiFakeTree.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace devicelink;
using io::BOOL;
using io::COMMTIMEOUTS;
using io::DCB;
using io::DWORD;
using io::HANDLE;
using testsupport::FakeConverter;
using testsupport::Fault;
using testsupport::FtdiFakeTree;
using testsupport::UnitSimulator;
using Kind = testsupport::Fault::Kind;
using Clock = std::chrono::steady_clock;

namespace {

// Long enough that a loaded machine does not turn a slow reply into a time-out.
constexpr int kTimeoutMs = 250;
// Twenty reply time-outs, so 5000 ms: any call that fails must return well within this, or it is
// counted as hanging.
constexpr auto kNoHang = std::chrono::milliseconds(20 * kTimeoutMs);

// The real driver, with every call it is asked to make written down.
class RecordingDriver : public io::FtdiDriver {
public:
    using FtdiDriver::FtdiDriver;

    // Each driver call in the order it was made, as text; reads and writes are recorded after the
    // real call so that the count actually moved is known, e.g. "read 5->5".
    std::vector<std::string> calls;

    DWORD CountDevices(DWORD* count) override
    {
        calls.push_back("count");
        return FtdiDriver::CountDevices(count);
    }
    DWORD DescriptionByIndex(DWORD index, char* text) override
    {
        calls.push_back("description " + std::to_string(index));
        return FtdiDriver::DescriptionByIndex(index, text);
    }
    io::LineOpen OpenByDescription(const char* description) override
    {
        calls.push_back(std::string("open ") + description);
        return FtdiDriver::OpenByDescription(description);
    }
    BOOL Close(HANDLE h) override
    {
        calls.push_back("close");
        return FtdiDriver::Close(h);
    }
    BOOL Read(HANDLE h, void* buffer, DWORD count, DWORD* got) override
    {
        const BOOL ok = FtdiDriver::Read(h, buffer, count, got);
        calls.push_back("read " + std::to_string(count) + "->" + std::to_string(*got));
        return ok;
    }
    BOOL Write(HANDLE h, const void* buffer, DWORD count, DWORD* put) override
    {
        const BOOL ok = FtdiDriver::Write(h, buffer, count, put);
        calls.push_back("write " + std::to_string(count) + "->" + std::to_string(*put));
        return ok;
    }
    BOOL GetLineState(HANDLE h, DCB* dcb) override
    {
        calls.push_back("get state");
        return FtdiDriver::GetLineState(h, dcb);
    }
    BOOL SetLineState(HANDLE h, const DCB* dcb) override
    {
        calls.push_back("set state");
        return FtdiDriver::SetLineState(h, dcb);
    }
    BOOL SetTimeouts(HANDLE h, const COMMTIMEOUTS* t) override
    {
        calls.push_back("timeouts");
        return FtdiDriver::SetTimeouts(h, t);
    }
    BOOL Purge(HANDLE h, DWORD flags) override
    {
        calls.push_back("purge " + std::to_string(flags));
        return FtdiDriver::Purge(h, flags);
    }
    DWORD PurgeBuffers(HANDLE h, DWORD mask) override
    {
        calls.push_back("purge buffers " + std::to_string(mask));
        return FtdiDriver::PurgeBuffers(h, mask);
    }

    // Keeps the calls that start with the prefix (rfind from position 0 is a starts-with test), so
    // "open" picks "open Tavrinox" but not "close".
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }
};

// Appends the CRC low byte first, then the high byte, as a Modbus RTU frame carries it; used to
// build the exact request frames the unit should have received.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame)
{
    const uint16_t crc = testsupport::ModbusCrc(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

// Tries every description of kUnitConverterDescriptions (four of them), at 57600 baud with eight
// data bits; the open tests show they are tried in the order Tavrinox, q-dox, USB <-> Serial, Z4R.
int OpenUnit(MbusRtuOverUSBMasterProtocol& master)
{
    return master.OpenByDescriptions(kUnitConverterDescriptions, 4, 57600, 8, 1, 0, 0);
}

// Reads one register of slave 1 at address 28, which the simulator keeps at index 27; a failure
// comes back as the negated result code.
int DeviceType(MbusRtuOverUSBMasterProtocol& master)
{
    int16_t type = 0;
    const int r = master.ReadHoldingRegisters(1, 28, &type, 1);
    return r == 0 ? type : -r;
}

// The packet layer alone, under the master: its own result codes, its checks of line settings and
// its rule that one converter serves one open packet.
TEST(UsbPort, AnswersWithThePortCodes)
{
    UnitSimulator unit;
    FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", unit.DevicePath() });
    tree.Add(1, { "Z4R" }); // its tty has gone
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());
    TFTDIPacket port(driver);

    uint8_t byte = 0;
    // Before any open, each line call answers kPortNotOpen, while PurgeBuffers passes on the
    // driver's code, which is then not kFtdiOk.
    EXPECT_EQ(port.Read(&byte, 1, 10), kPortNotOpen);
    EXPECT_EQ(port.Write(&byte, 1, 10), kPortNotOpen);
    EXPECT_EQ(port.Configure(57600, 8, 1, 0, 0), kPortNotOpen);
    EXPECT_EQ(port.Purge(), kPortNotOpen);
    EXPECT_NE(port.PurgeBuffers(), io::kFtdiOk);
    // The converter whose tty is gone still counts and has a description; index 2 is one past the
    // last of the two.
    EXPECT_EQ(port.CountDevices(), 2);
    std::string description;
    EXPECT_EQ(port.DescriptionByIndex(1, description), io::kFtdiOk);
    EXPECT_EQ(description, "Z4R");
    EXPECT_EQ(port.DescriptionByIndex(2, description), io::kFtdiDeviceNotFound);

    EXPECT_EQ(port.OpenByDescription("q-dox"), kPortNotFound);
    // Listed but without a device node, so it cannot be opened.
    EXPECT_EQ(port.OpenByDescription("Z4R"), kPortNotFound);
    EXPECT_EQ(port.OpenByDescription("Tavrinox"), kPortSuccess);
    // A fresh open leaves the line at 9600 baud until Configure is called.
    EXPECT_EQ(port.BaudRate(), 9600);
    TFTDIPacket second(driver);
    EXPECT_EQ(second.OpenByDescription("Tavrinox"), kPortNotFound); // the only one is ours already

    struct Case {
        int baud, dataBits, stopBits, parity, flowControl;
    };
    // Each case spoils one setting of an accepted one: six data bits, zero stop bits, parity 5,
    // flow control 3, or 14400 baud.
    const Case refused[] = { { 57600, 6, 1, 0, 0 }, { 57600, 8, 0, 0, 0 }, { 57600, 8, 1, 5, 0 },
        { 57600, 8, 1, 0, 3 }, { 14400, 8, 1, 0, 0 } };
    for (const auto& c : refused)
        EXPECT_EQ(port.Configure(c.baud, c.dataBits, c.stopBits, c.parity, c.flowControl), kPortBadParameter)
            << c.baud << " " << c.dataBits << " " << c.stopBits << " " << c.parity << " " << c.flowControl;
    EXPECT_EQ(port.BaudRate(), 9600); // nothing refused was kept
    // Seven data bits pass here; the master refuses them (see
    // UsbOpen.NeedsEightDataBitsAndSomeConverter), not the packet.
    EXPECT_EQ(port.Configure(19200, 7, 2, 2, 1), kPortSuccess);
    EXPECT_EQ(port.FlowControl(), 1);
    EXPECT_EQ(port.Read(&byte, -1, 10), kPortBadParameter);
    // A zero wait returns kPortTimeout at once when no byte is waiting.
    EXPECT_EQ(port.Read(&byte, 1, 0), kPortTimeout); // nothing there, and no waiting for it

    // Opening again lets go of the converter first, so it is found free.
    EXPECT_EQ(port.OpenByDescription("Tavrinox"), kPortSuccess);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    // After Close the converter is free again, so the second packet can now take it.
    EXPECT_EQ(second.OpenByDescription("Tavrinox"), kPortSuccess);
}

TEST(UsbOpen, NeedsEightDataBitsAndSomeConverter)
{
    FtdiFakeTree tree;
    RecordingDriver driver(tree.SysfsRoot(), tree.DevDir());
    MbusRtuOverUSBMasterProtocol master(driver);

    // The data-bit check comes first, so the driver's call log stays empty.
    EXPECT_EQ(master.OpenByDescription("Tavrinox", 57600, 7, 1, 0, 0), kMbusIllegalArgument);
    EXPECT_TRUE(driver.calls.empty()); // refused before the driver is asked anything

    // The tree is empty: the count comes back as zero and the open stops there, before any
    // description is looked up.
    EXPECT_EQ(master.OpenByDescription("Tavrinox", 57600, 8, 1, 0, 0), kMbusOpenError);
    EXPECT_EQ(driver.calls, std::vector<std::string> { "count" }); // no description is tried
    EXPECT_EQ(master.OpenErrorText(), "no FTDI USB converter is attached");
    EXPECT_EQ(OpenUnit(master), kMbusOpenError);
    EXPECT_EQ(master.IsOpen(), 0);
}

TEST(UsbOpen, TriesTheFourDescriptionsInTurn)
{
    UnitSimulator unit;
    unit.SetRegister(27, 0x0203);
    FtdiFakeTree tree;
    tree.Add(0, { "USB <-> Serial", unit.DevicePath() });
    RecordingDriver driver(tree.SysfsRoot(), tree.DevDir());
    MbusRtuOverUSBMasterProtocol master(driver);
    // The retry count can only be set while the port is closed; once it is open the same call
    // returns kMbusIllegalState.
    ASSERT_EQ(master.SetRetryCount(1), 0);

    // Tavrinox and q-dox are not attached, so the third description is the first that opens.
    ASSERT_EQ(OpenUnit(master), 0) << master.OpenErrorText();
    EXPECT_EQ(driver.Calls("open"),
        (std::vector<std::string> { "open Tavrinox", "open q-dox", "open USB <-> Serial" }));
    EXPECT_EQ(master.OpenErrorText(), "");
    EXPECT_EQ(master.IsOpen(), 1);
    EXPECT_EQ(master.GetDeviceName(), "");
    EXPECT_EQ(master.CharacterGap(), 1);
    EXPECT_EQ(master.Port().BaudRate(), 57600);
    EXPECT_EQ(master.SetRetryCount(2), kMbusIllegalState);
    EXPECT_EQ(DeviceType(master), 0x0203);
}

TEST(UsbOpen, SaysWhyNoConverterOpened)
{
    UnitSimulator held;
    FtdiFakeTree tree;
    tree.Add(0, { "FT232R USB UART", "/dev/null" });
    tree.Add(1, { "USB <-> Serial", held.DevicePath() });
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());
    MbusRtuOverUSBMasterProtocol master(driver);

    // Another program holds the converter that has one of the descriptions.
    io::SerialLine other;
    ASSERT_EQ(other.Open(held.DevicePath()), 0);
    // The tty is held by another SerialLine, so the converter is found but refused, and the text
    // names both the converter and its node.
    EXPECT_EQ(master.OpenByDescription("USB <-> Serial", 57600, 8, 1, 0, 0), kPortAccessDenied);
    const std::string busy = "USB converter \"USB <-> Serial\" at " + tree.DevDir()
        + "/ttyUSB1: the port is in use by another program";
    EXPECT_EQ(master.OpenErrorText(), busy);
    // The Z4R description, tried last, is not attached, so that is the code returned; the text
    // still keeps the earlier refusal.
    EXPECT_EQ(OpenUnit(master), kPortNotFound); // the last description's result
    EXPECT_EQ(master.OpenErrorText(), busy); // but the refusal is what the user needs to hear

    other.Close();
    ASSERT_EQ(OpenUnit(master), 0);
    master.ClosePort();

    FtdiFakeTree foreign;
    foreign.Add(0, { "FT232R USB UART", held.DevicePath() });
    io::FtdiDriver foreignDriver(foreign.SysfsRoot(), foreign.DevDir());
    MbusRtuOverUSBMasterProtocol stranger(foreignDriver);
    // A converter is attached but its description is not one of the four, and the text lists what
    // is attached with its node name.
    EXPECT_EQ(OpenUnit(stranger), kPortNotFound);
    EXPECT_EQ(stranger.OpenErrorText(),
        "no USB converter with the description \"Tavrinox\", \"q-dox\", \"USB <-> Serial\" or \"Z4R\" is "
        "attached (attached: \"FT232R USB UART\" on ttyUSB0)");
    EXPECT_EQ(MbusMasterFunctions::ErrorText(kPortNotFound), std::string("Unknwon error"));
}

// Line settings are checked after the converter opens; each refusal must close it again, so the
// counts of open and close calls match at the end.
TEST(UsbOpen, LineSettingsRefusedAfterOpeningCloseTheConverter)
{
    UnitSimulator unit;
    FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", unit.DevicePath() });
    RecordingDriver driver(tree.SysfsRoot(), tree.DevDir());
    struct Case {
        int baud, stopBits, parity, flowControl;
    };
    // Each case spoils one setting: three stop bits, parity 3, flow control 2, or 12345 baud.
    const Case refused[] = { { 57600, 3, 0, 0 }, { 57600, 1, 3, 0 }, { 57600, 1, 0, 2 }, { 12345, 1, 0, 0 } };
    for (const auto& c : refused) {
        MbusRtuOverUSBMasterProtocol master(driver);
        EXPECT_EQ(master.OpenByDescription("Tavrinox", c.baud, 8, c.stopBits, c.parity, c.flowControl),
            kMbusIllegalArgument)
            << c.baud << " " << c.stopBits << " " << c.parity << " " << c.flowControl;
        EXPECT_EQ(master.IsOpen(), 0);
        EXPECT_EQ(master.OpenErrorText().rfind("USB converter \"Tavrinox\" does not accept ", 0), 0u)
            << master.OpenErrorText();
    }
    EXPECT_EQ(driver.Calls("open").size(), driver.Calls("close").size());

    // Nothing was left held, and the line is put back as it was found when the port closes.
    {
        MbusRtuOverUSBMasterProtocol master(driver);
        ASSERT_EQ(master.OpenByDescription("Tavrinox", 9600, 8, 2, 2, 0), 0) << master.OpenErrorText();
        // With 9600 baud, two stop bits and parity 2 the gap is 5, where 57600 baud gave 1.
        EXPECT_EQ(master.CharacterGap(), 5);
    }
    io::SerialLine probe;
    ASSERT_EQ(probe.Open(unit.DevicePath()), 0);
    io::LineSettings s;
    ASSERT_EQ(probe.GetSettings(s), 0);
    EXPECT_EQ(s.baud, 57600u);
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_EQ(s.parity, 'N');
}

// Two converters share one description: a and b each take a different one, c finds none free, and
// once a closes, c gets the first converter (type 11).
TEST(UsbOpen, EachMasterTakesAConverterNotAlreadyOpenHere)
{
    UnitSimulator first, second;
    first.SetRegister(27, 11);
    second.SetRegister(27, 22);
    FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", first.DevicePath() });
    tree.Add(1, { "Tavrinox", second.DevicePath() });
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    MbusRtuOverUSBMasterProtocol a(driver), b(driver), c(driver);
    ASSERT_EQ(OpenUnit(a), 0);
    ASSERT_EQ(OpenUnit(b), 0) << b.OpenErrorText();
    EXPECT_EQ(OpenUnit(c), kPortNotFound);
    EXPECT_EQ(c.OpenErrorText(),
        "no USB converter with the description \"Tavrinox\", \"q-dox\", \"USB <-> Serial\" or \"Z4R\" is "
        "attached (attached: \"Tavrinox\" on ttyUSB0, \"Tavrinox\" on ttyUSB1)");
    EXPECT_EQ(DeviceType(a), 11);
    EXPECT_EQ(DeviceType(b), 22);

    a.ClosePort();
    ASSERT_EQ(OpenUnit(c), 0);
    EXPECT_EQ(DeviceType(c), 11);
}

// Members are built in the order they are declared, so the unit and the tree exist before the
// driver reads their paths and the master wraps the driver. The time-out is set before the port
// opens, and the call log is cleared so that each test sees only its own exchange.
class UsbExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.Add(0, { "Tavrinox", unit.DevicePath() });
        ASSERT_EQ(master.SetTimeout(kTimeoutMs), 0);
        ASSERT_EQ(OpenUnit(master), 0) << master.OpenErrorText();
        driver.calls.clear();
    }

    UnitSimulator unit;
    FtdiFakeTree tree;
    RecordingDriver driver { tree.SysfsRoot(), tree.DevDir() };
    MbusRtuOverUSBMasterProtocol master { driver };
};

TEST_F(UsbExchange, ReadsCoilsAndRegisters)
{
    // Index 27 answers address 28. 0xFFFE read into an int16_t comes out as -2.
    unit.SetRegister(27, 0x0102);
    unit.SetRegister(28, 0xFFFE);
    int16_t regs[2] = {};
    ASSERT_EQ(master.ReadHoldingRegisters(1, 28, regs, 2), 0);
    EXPECT_EQ(regs[0], 0x0102);
    EXPECT_EQ(regs[1], -2);

    for (int i = 0; i < 10; ++i)
        unit.SetCoil(200 + i, i == 1 || i == 8);
    int32_t coils[10];
    ASSERT_EQ(master.ReadCoils(1, 201, coils, 10), 0);
    EXPECT_EQ(
        std::vector<int32_t>(coils, coils + 10), (std::vector<int32_t> { 0, 1, 0, 0, 0, 0, 0, 0, 1, 0 }));

    ASSERT_EQ(master.WriteRegister(1, 35, 123), 0);
    EXPECT_EQ(unit.Register(34), 123);

    // The frames carry zero-based addresses: 28 goes out as 0x001B (27), coil 201 as 0x00C8 (200),
    // and register 35 as 0x0022 (34), with the value 0x7B (123).
    const auto log = unit.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].frame, WithCrc({ 0x01, 0x03, 0x00, 0x1B, 0x00, 0x02 }));
    EXPECT_EQ(log[1].frame, WithCrc({ 0x01, 0x01, 0x00, 0xC8, 0x00, 0x0A }));
    EXPECT_EQ(log[2].frame, WithCrc({ 0x01, 0x06, 0x00, 0x22, 0x00, 0x7B }));
}

TEST_F(UsbExchange, DrainsThenPurgesAndDoesNotWaitForTheWrite)
{
    // Two bytes left over from an earlier exchange: the drain reads them one by one until the
    // line is quiet, then the driver's purge clears both directions, then the request goes out.
    unit.SendRaw({ 0xAA, 0xBB });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    int16_t type = 0;
    ASSERT_EQ(master.ReadHoldingRegisters(1, 28, &type, 1), 0);

    // Time-out calls are left out of the comparison, which checks only reads, writes and purges.
    std::vector<std::string> line;
    for (const auto& c : driver.calls)
        if (c != "timeouts")
            line.push_back(c);
    // The 8-byte write is the 6-byte request plus its CRC. The one-register reply, 7 bytes in all,
    // is read as 5 and then 2, and no call stands between the write and the first read.
    EXPECT_EQ(line,
        (std::vector<std::string> { "read 1->1", "read 1->1", "read 1->0", "purge buffers 3", "write 8->8",
            "read 5->5", "read 2->2" }));
    EXPECT_EQ(unit.RequestCount(), 1u);
}

TEST_F(UsbExchange, HostileRepliesEndInTheirCodes)
{
    struct Case {
        const char* what;
        Fault fault;
        int expected;
    };
    // "junk after the reply" still succeeds: bytes after a complete, valid reply do not change the
    // result.
    const Case cases[] = {
        { "silence", { Kind::Silence }, kMbusReplyTimeout },
        { "bad CRC", { Kind::BadCrc }, kMbusChecksumError },
        { "wrong slave", { Kind::WrongSlave }, kMbusInvalidFrame },
        { "exception 2", { Kind::Exception, 2 }, kMbusIllegalDataAddress },
        { "stops mid-frame", { Kind::ShortReply, 6 }, kMbusReplyTimeout },
        { "byte count one short", { Kind::WrongByteCount }, kMbusInvalidReply },
        { "junk after the reply", { Kind::TrailingBytes, 20 }, 0 },
    };
    for (const auto& c : cases) {
        unit.InjectFault(c.fault);
        // The 7s show whether a failed read cleared the buffer.
        int16_t regs[2] = { 7, 7 };
        const auto start = Clock::now();
        EXPECT_EQ(master.ReadHoldingRegisters(1, 11, regs, 2), c.expected) << c.what;
        EXPECT_LT(Clock::now() - start, kNoHang) << c.what;
        if (c.expected != 0) {
            EXPECT_EQ(regs[0], 0) << c.what; // cleared, never half-filled
        }
        // Let what the unit still sends end: a unit talking while a request goes out garbles it
        // on any line.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(c.fault.kind == Kind::TrailingBytes ? 150 : 20));
        // Index 10 answers address 11, so a clean read after each fault proves the master
        // recovered.
        unit.SetRegister(10, 42);
        EXPECT_EQ(master.ReadHoldingRegisters(1, 11, regs, 2), 0) << "after " << c.what;
        EXPECT_EQ(regs[0], 42) << "after " << c.what;
        unit.SetRegister(10, 0);
    }
}

TEST_F(UsbExchange, ALineThatNeverFallsSilentDoesNotHang)
{
    // The unit keeps sending, so the drain never sees a quiet line; the request must still fail
    // within kNoHang rather than loop.
    unit.StartNoise();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int16_t type = 0;
    const auto start = Clock::now();
    EXPECT_NE(master.ReadHoldingRegisters(1, 28, &type, 1), 0);
    EXPECT_LT(Clock::now() - start, kNoHang);
    unit.StopNoise();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unit.SetRegister(27, 5);
    EXPECT_EQ(master.ReadHoldingRegisters(1, 28, &type, 1), 0);
    EXPECT_EQ(type, 5);
}

TEST_F(UsbExchange, RetriesOnceWhenAllowed)
{
    // The port is closed first, because the retry count cannot change while it is open.
    master.ClosePort();
    ASSERT_EQ(master.SetRetryCount(1), 0);
    ASSERT_EQ(OpenUnit(master), 0);
    unit.InjectFault({ Kind::BadCrc });
    int16_t type = 0;
    EXPECT_EQ(master.ReadHoldingRegisters(1, 28, &type, 1), 0);
    unit.InjectFault({ Kind::Silence }, 2);
    EXPECT_EQ(master.ReadHoldingRegisters(1, 28, &type, 1), kMbusReplyTimeout);
    // The bad CRC costs one retry that then succeeds (two requests); the silence is injected twice
    // and uses both tries (two more), so four requests in all.
    EXPECT_EQ(unit.RequestCount(), 4u);
}

TEST_F(UsbExchange, UnpluggedConverterFailsAtOnce)
{
    unit.Hangup();
    int16_t type = 0;
    const auto start = Clock::now();
    // Once the pseudo-terminal is hung up, the request fails with kMbusIoError at once instead of
    // waiting out the time-out.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 28, &type, 1), kMbusIoError);
    EXPECT_LT(Clock::now() - start, kNoHang);
    master.ClosePort();
    EXPECT_EQ(master.IsOpen(), 0);
    // Once the port is closed, a request is refused with kMbusIllegalState and is never sent.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 28, &type, 1), kMbusIllegalState);
}

} // namespace
