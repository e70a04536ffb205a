// The RTU master on a real pseudo-terminal against the simulated unit: opening, the three
// requests, and every hostile reply ending in its result code without hanging.

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/MbusResult.h"
#include "devicelink/RtuExchange.h"
#include "platform/io/SerialLine.h"
#include "tests/support/PacingRelay.h"
#include "tests/support/PtyPair.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <termios.h>
#include <thread>

using namespace devicelink;
using testsupport::Fault;
using testsupport::RegisterMap;
using testsupport::UnitSimulator;
using Kind = testsupport::Fault::Kind;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTimeoutMs = 100;
// Far above anything a working exchange takes; only proves that nothing hangs.
constexpr auto kNoHang = std::chrono::milliseconds(20 * kTimeoutMs);

std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame)
{
    const uint16_t crc = testsupport::ModbusCrc(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

TEST(MbusRtuOpen, RefusesWhatItCannotDo)
{
    UnitSimulator unit;
    const char* path = unit.DevicePath().c_str();
    MbusRtuMasterProtocol master;

    // 7 data bits: refused before the port is touched, so another opener still gets it.
    EXPECT_EQ(master.OpenPort(path, 57600, 7, 1, 0), kMbusIllegalArgument);
    EXPECT_EQ(master.IsOpen(), 0);

    // Line parameters refused after opening: the port is closed again and can be opened.
    EXPECT_EQ(master.OpenPort(path, 57600, 8, 3, 0), kMbusIllegalArgument);
    EXPECT_EQ(master.IsOpen(), 0);
    EXPECT_EQ(master.OpenPort(path, 57600, 8, 1, 3), kMbusIllegalArgument);
    EXPECT_EQ(master.OpenPort(path, 12345, 8, 1, 0), kMbusIllegalArgument);
    EXPECT_EQ(master.IsOpen(), 0);

    EXPECT_EQ(master.OpenPort("/dev/tav-no-such-device", 57600, 8, 1, 0), kMbusOpenError);
    EXPECT_EQ(master.OpenPort("COM250", 57600, 8, 1, 0), kMbusOpenError);

    EXPECT_EQ(master.OpenPort(path, 57600, 8, 1, 0), 0);
    EXPECT_EQ(master.OpenPort(path, 57600, 8, 1, 0), kMbusIllegalState);

    // A second master finds the port in use.
    MbusRtuMasterProtocol other;
    EXPECT_EQ(other.OpenPort(path, 57600, 8, 1, 0), kMbusPortAlreadyOpen);
    master.ClosePort();
    EXPECT_EQ(other.OpenPort(path, 57600, 8, 1, 0), 0);
}

TEST(MbusRtuOpen, CharacterGapFollowsTheBaudRate)
{
    UnitSimulator unit;
    const std::pair<int, int> table[]
        = { { 57600, 1 }, { 115200, 1 }, { 19200, 2 }, { 9600, 5 }, { 1200, 37 } };
    for (const auto& [baud, gap] : table) {
        MbusRtuMasterProtocol master;
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), baud, 8, 1, 0), 0) << baud;
        EXPECT_EQ(master.CharacterGap(), gap) << baud;
    }
    MbusRtuMasterProtocol master;
    EXPECT_EQ(master.OpenPort(unit.DevicePath().c_str(), 0, 8, 1, 0), kMbusIllegalArgument);
    EXPECT_EQ(master.CharacterGap(), 1);
}

TEST(MbusRtuOpen, ClosingPutsTheLineBack)
{
    UnitSimulator unit;
    io::SerialLine probe;
    {
        MbusRtuMasterProtocol master;
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 9600, 8, 2, 2), 0);
    } // the destructor closes
    ASSERT_EQ(probe.Open(unit.DevicePath()), 0);
    io::LineSettings s;
    ASSERT_EQ(probe.GetSettings(s), 0);
    EXPECT_EQ(s.baud, 57600u); // as the pseudo-terminal was made
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_EQ(s.parity, 'N');
}

class MbusRtuExchange : public ::testing::Test {
protected:
    void SetUp() override { Open(0); }

    void Open(int retries)
    {
        master.ClosePort();
        ASSERT_EQ(master.SetTimeout(kTimeoutMs), 0);
        ASSERT_EQ(master.SetRetryCount(retries), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
    }

    // One read of two registers at reference 11, timed.
    int ReadTwo(Clock::duration* took = nullptr)
    {
        const auto start = Clock::now();
        const int r = master.ReadHoldingRegisters(1, 11, regs, 2);
        if (took)
            *took = Clock::now() - start;
        return r;
    }

    UnitSimulator unit;
    MbusRtuMasterProtocol master;
    int16_t regs[2] = {};
};

TEST_F(MbusRtuExchange, ReadsAndWritesTheUnit)
{
    unit.SetRegister(10, 0x1234);
    unit.SetRegister(11, 0xFFFE);
    ASSERT_EQ(ReadTwo(), 0);
    EXPECT_EQ(regs[0], 0x1234);
    EXPECT_EQ(regs[1], -2);

    for (int i = 0; i < 10; ++i)
        unit.SetCoil(100 + i, i == 0 || i == 3 || i == 9);
    int32_t coils[10];
    ASSERT_EQ(master.ReadCoils(1, 101, coils, 10), 0);
    EXPECT_EQ(
        std::vector<int32_t>(coils, coils + 10), (std::vector<int32_t> { 1, 0, 0, 1, 0, 0, 0, 0, 0, 1 }));

    ASSERT_EQ(master.WriteRegister(1, 35, 123), 0);
    EXPECT_EQ(unit.Register(34), 123);

    const auto log = unit.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].frame, WithCrc({ 0x01, 0x03, 0x00, 0x0A, 0x00, 0x02 }));
    EXPECT_EQ(log[1].frame, WithCrc({ 0x01, 0x01, 0x00, 0x64, 0x00, 0x0A }));
    EXPECT_EQ(log[2].frame, WithCrc({ 0x01, 0x06, 0x00, 0x22, 0x00, 0x7B }));
}

TEST_F(MbusRtuExchange, BroadcastWriteReadsNoReply)
{
    const auto start = Clock::now();
    EXPECT_EQ(master.WriteRegister(0, 5, 77), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kTimeoutMs)); // did not wait for a reply
    ASSERT_TRUE(unit.WaitForRequests(1, kNoHang));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(unit.Register(4), 77);
}

TEST_F(MbusRtuExchange, WriteReplyEchoingZeroTwoCountsAsSuccess)
{
    unit.InjectFault({ Kind::WrongEcho, 0x0002 });
    EXPECT_EQ(master.WriteRegister(1, 35, 123), 0);
    unit.InjectFault({ Kind::WrongEcho, 0x0124 });
    EXPECT_EQ(master.WriteRegister(1, 35, 123), kMbusInvalidReply);
}

TEST_F(MbusRtuExchange, EveryHostileReplyEndsInItsCode)
{
    const uint8_t exceptionBadCrc[] = { 0x01, 0x83, 0x02, 0x00, 0x00 };
    struct Case {
        const char* what;
        Fault fault;
        int expected;
    };
    const Case cases[] = {
        { "silence", { Kind::Silence }, kMbusReplyTimeout },
        { "bad CRC", { Kind::BadCrc }, kMbusChecksumError },
        { "wrong slave", { Kind::WrongSlave }, kMbusInvalidFrame },
        { "wrong function", { Kind::WrongFunction }, kMbusInvalidFrame },
        { "exception 1", { Kind::Exception, 1 }, kMbusIllegalFunction },
        { "exception 2", { Kind::Exception, 2 }, kMbusIllegalDataAddress },
        { "exception 3", { Kind::Exception, 3 }, kMbusIllegalDataValue },
        { "exception 4", { Kind::Exception, 4 }, kMbusSlaveDeviceFailure },
        { "exception 0", { Kind::Exception, 0 }, kMbusExceptionResponse },
        { "exception 16", { Kind::Exception, 16 }, 0xB0 },
        { "stops after 3 bytes", { Kind::ShortReply, 3 }, kMbusReplyTimeout },
        { "stops after the head", { Kind::ShortReply, 5 }, kMbusReplyTimeout },
        { "stops one byte short", { Kind::ShortReply, 8 }, kMbusReplyTimeout },
        { "reply too late", { Kind::Delay, 3 * kTimeoutMs }, kMbusReplyTimeout },
        { "junk ahead of the reply", { Kind::StaleBytes, 3 }, kMbusChecksumError },
        { "byte count one short", { Kind::WrongByteCount }, kMbusInvalidReply },
        { "exception with a bad CRC",
            Fault::Reply(std::vector<uint8_t>(std::begin(exceptionBadCrc), std::end(exceptionBadCrc))),
            kMbusChecksumError },
        { "exception from another slave", Fault::Reply(WithCrc({ 0x02, 0x83, 0x02 })), kMbusInvalidFrame },
        { "exception for another function", Fault::Reply(WithCrc({ 0x01, 0x81, 0x02 })), kMbusInvalidFrame },
        { "longer byte count, same length", Fault::Reply(WithCrc({ 0x01, 0x03, 0xFA, 0, 1, 0, 2 })),
            kMbusInvalidReply },
    };
    for (const auto& c : cases) {
        unit.InjectFault(c.fault);
        Clock::duration took {};
        EXPECT_EQ(ReadTwo(&took), c.expected) << c.what;
        EXPECT_LT(took, kNoHang) << c.what;
        EXPECT_EQ(regs[0], 0) << c.what; // cleared, never half-filled
        if (c.fault.kind == Kind::Delay) // let the late reply land: it is stale now
            std::this_thread::sleep_for(std::chrono::milliseconds(c.fault.value));
        // The line is usable again at once: whatever was left is purged or drained.
        unit.SetRegister(10, 42);
        EXPECT_EQ(ReadTwo(), 0) << "after " << c.what;
        EXPECT_EQ(regs[0], 42) << "after " << c.what;
        unit.SetRegister(10, 0);
    }
}

TEST_F(MbusRtuExchange, OtherFunctionCodesMeetExceptionOne)
{
    uint8_t data[8] = { 0, 0, 0, 1 };
    EXPECT_EQ(master.TransceiveWithRetries(1, 4, data, 4, data, 3), kMbusIllegalFunction);
    EXPECT_EQ(master.TransceiveWithRetries(1, 0x2B, data, 2, data, 3), kMbusIllegalFunction);
    EXPECT_EQ(master.TransceiveWithRetries(1, 3, data, 4, data, 400), kMbusIllegalArgument);
}

TEST_F(MbusRtuExchange, ReplyEndsByItsLengthNotBySilence)
{
    // The unit keeps talking after its reply: the reply is taken at its computed length, and
    // what followed it is gone before the next request.
    unit.InjectFault({ Kind::TrailingBytes, 40 });
    EXPECT_EQ(ReadTwo(), 0);
    ASSERT_TRUE(unit.WaitForAnswered(1, std::chrono::seconds(5)));
    EXPECT_EQ(ReadTwo(), 0);
    EXPECT_EQ(unit.RequestCount(), 2u);
}

TEST_F(MbusRtuExchange, RetriesOnlyChecksumFrameAndTimeOut)
{
    Open(1);
    struct Case {
        Fault fault;
        int times;
        int expected;
        size_t sent;
    };
    const Case cases[] = {
        { { Kind::BadCrc }, 1, 0, 2 },
        { { Kind::BadCrc }, 2, kMbusChecksumError, 2 },
        { { Kind::WrongSlave }, 2, kMbusInvalidFrame, 2 },
        { { Kind::Silence }, 1, 0, 2 },
        { { Kind::Silence }, 2, kMbusReplyTimeout, 2 },
        { { Kind::Exception, 2 }, 1, kMbusIllegalDataAddress, 1 },
        { { Kind::WrongByteCount }, 1, kMbusInvalidReply, 1 },
    };
    for (const auto& c : cases) {
        unit.ClearRequests();
        unit.InjectFault(c.fault, c.times);
        EXPECT_EQ(ReadTwo(), c.expected) << static_cast<int>(c.fault.kind) << " x" << c.times;
        EXPECT_EQ(unit.RequestCount(), c.sent) << static_cast<int>(c.fault.kind) << " x" << c.times;
        unit.ClearFaults();
    }
    Open(3);
    unit.ClearRequests();
    unit.SetFault({ Kind::BadCrc });
    EXPECT_EQ(ReadTwo(), kMbusChecksumError);
    EXPECT_EQ(unit.RequestCount(), 4u);
}

TEST_F(MbusRtuExchange, EndlessNoiseEndsTheRequestAndThenGoesAway)
{
    unit.StartNoise();
    Clock::duration took {};
    // Mostly a checksum error; which code depends on what the noise looks like.
    EXPECT_NE(ReadTwo(&took), 0);
    EXPECT_LT(took, kNoHang);
    unit.StopNoise();
    EXPECT_EQ(ReadTwo(), 0);
}

TEST_F(MbusRtuExchange, AVanishedDeviceIsAnIoError)
{
    unit.Hangup();
    Clock::duration took {};
    EXPECT_EQ(ReadTwo(&took), kMbusIoError);
    EXPECT_LT(took, kNoHang);
    EXPECT_EQ(master.WriteRegister(1, 1, 1), kMbusIoError);
}

TEST(MbusRtuSend, AStalledLineIsASendTimeOut)
{
    // Output stopped (as by XOFF or a dropped handshake): the frame cannot leave in time.
    testsupport::PtyPair stalled;
    ASSERT_EQ(::tcflow(stalled.SlaveFd(), TCOOFF), 0);
    MbusRtuMasterProtocol master;
    ASSERT_EQ(master.SetTimeout(kTimeoutMs), 0);
    ASSERT_EQ(master.OpenPort(stalled.SlavePath().c_str(), 57600, 8, 1, 0), 0);
    const auto start = Clock::now();
    EXPECT_EQ(master.WriteRegister(1, 1, 1), kMbusSendTimeout);
    EXPECT_LT(Clock::now() - start, kNoHang);
}

} // namespace

TEST(MbusRtuPaced, RepliesOfEveryLengthArriveWholeAndEachRequestKeepsTheSilenceAfterThem)
{
    // A line paced at 57600 baud: the master sleeps through announced replies and counts the
    // silence before a request from when the reply could have ended (within the gap's margin
    // above 3.5 characters). Neither may cut a reply short or start a request inside the 3.5
    // characters of silence, whatever the reply's length, kind or lateness.
    testsupport::PacingRelay relay;
    UnitSimulator unit(relay.EndB(), RegisterMap::Full());
    MbusRtuMasterProtocol master;
    ASSERT_EQ(master.SetTimeout(500), 0);
    ASSERT_EQ(master.SetRetryCount(0), 0);
    ASSERT_EQ(master.OpenPort(relay.EndA().c_str(), 57600, 8, 1, 0), 0);
    for (int i = 0; i < 125; ++i)
        unit.SetRegister(i, static_cast<uint16_t>(1000 + i));
    struct Case {
        const char* what;
        int count;
        std::optional<Fault> fault;
        int expected;
    };
    const Case cases[] = {
        { "one register", 1, std::nullopt, 0 },
        { "the longest run", 125, std::nullopt, 0 },
        { "an exception instead of a long reply", 125, Fault { Kind::Exception, 2 },
            kMbusIllegalDataAddress },
        { "a long reply stopping short", 125, Fault { Kind::ShortReply, 100 }, kMbusReplyTimeout },
        { "two registers", 2, std::nullopt, 0 },
        { "the longest run again", 125, std::nullopt, 0 },
        // Late: not there at all when it could have ended, or half there.
        { "one register, late by a frame", 1, Fault { Kind::Delay, 3 }, 0 },
        { "the longest run, late by half of it", 125, Fault { Kind::Delay, 20 }, 0 },
        { "three registers after the late ones", 3, std::nullopt, 0 },
    };
    for (const Case& c : cases) {
        if (c.fault)
            unit.InjectFault(*c.fault);
        int16_t regs[125] = {};
        EXPECT_EQ(master.ReadHoldingRegisters(1, 1, regs, c.count), c.expected) << c.what;
        if (c.expected == 0) {
            EXPECT_EQ(regs[0], 1000) << c.what;
            EXPECT_EQ(regs[c.count - 1], 999 + c.count) << c.what;
        }
    }
    // The master's frames after the first: each is written at least 3.5 characters after the
    // frame before it ended on the wire (the relay would hold one written sooner, so it is its
    // arrival that tells).
    const auto frames = relay.TakeFrames();
    ASSERT_GE(frames.size(), 2u * std::size(cases) - 1);
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].fromA) {
            EXPECT_GE(frames[i].arrived - frames[i - 1].end, relay.FrameSilence()) << "request frame " << i;
        }
    }
}

// The part of the character gap counted before a late reply was taken leaves the wire at least
// 3.5 characters at every rate and character size, and is never negative.
TEST(MbusRtuGap, TheCreditLeavesTheWireThreeAndAHalfCharacters)
{
    for (const int bits : { 10, 11, 12 }) {
        for (const int baud : { 1200, 9600, 19200, 38400, 57600, 115200 }) {
            const double silenceUs = 3.5 * bits * 1e6 / baud;
            const int credit = RtuSilenceCredit(baud, bits);
            EXPECT_GE(credit, 0) << baud << " " << bits;
            // (Where the rounded gap is itself shorter than the silence, nothing is counted early.)
            const double gapUs = 1000.0 * RtuCharacterGap(baud);
            EXPECT_GE(gapUs - credit, std::min(gapUs, silenceUs)) << baud << " " << bits;
        }
    }
    EXPECT_EQ(RtuSilenceCredit(57600, 10), 1000 - 608);
    EXPECT_EQ(RtuSilenceCredit(57600), 1000 - 669);
    EXPECT_EQ(RtuSilenceCredit(19200), 0); // a 2 ms gap holds barely the 3.5 characters
    EXPECT_EQ(RtuSilenceCredit(0, 10), 0);
}
