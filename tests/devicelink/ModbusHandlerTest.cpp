// The call wrapper's tries on top of the master's retries, counted as frames that reach a
// simulated unit on a pseudo-terminal.

#include "devicelink/ModbusHandler.h"
#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>

using namespace devicelink;
using testsupport::Fault;
using testsupport::UnitSimulator;
using Kind = testsupport::Fault::Kind;

namespace {

// Where only silence is expected the wait is short; where a reply must arrive, the wait leaves a
// simulator thread that a loaded machine schedules late enough time to answer.
constexpr int kSilenceTimeoutMs = 20;
constexpr int kReplyTimeoutMs = 250;

class ModbusHandlerTest : public ::testing::Test {
protected:
    void Open(int retries, int timeoutMs = kSilenceTimeoutMs)
    {
        master.ClosePort();
        ASSERT_EQ(master.SetTimeout(timeoutMs), 0);
        ASSERT_EQ(master.SetRetryCount(retries), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
    }

    UnitSimulator unit;
    MbusRtuMasterProtocol master;
    TModbusHandler handler;
};

TEST_F(ModbusHandlerTest, FailingRequestIsSentTriesTimesRetries)
{
    struct Case {
        int connectionType;
        int retries;
        Fault fault;
        int expectedResult;
        size_t expectedSends;
        bool stopped = false; // the master's worker is being stopped
    };
    std::stop_source stopping;
    stopping.request_stop();
    const Case cases[] = {
        // USB: five tries of the wrapper, each sent retry count + 1 times by the master.
        { 0, 1, Fault(Kind::Silence), kMbusReplyTimeout, 10 },
        { 0, 0, Fault(Kind::Silence), kMbusReplyTimeout, 5 },
        // The master never repeats an exception; the wrapper does.
        { 0, 1, Fault(Kind::Exception, 4), kMbusSlaveDeviceFailure, 5 },
        // COM: the wrapper calls once.
        { 1, 1, Fault(Kind::Silence), kMbusReplyTimeout, 2 },
        { 2, 0, Fault(Kind::BadCrc), kMbusChecksumError, 1 },
        // A worker being stopped finishes the request in hand and tries nothing more.
        { 0, 1, Fault(Kind::Silence), kMbusReplyTimeout, 1, true },
        { 1, 1, Fault(Kind::BadCrc), kMbusChecksumError, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.connectionType << " retries " << c.retries
                                        << (c.stopped ? " stopped" : ""));
        Open(c.retries, c.fault.kind == Kind::Silence ? kSilenceTimeoutMs : kReplyTimeoutMs);
        master.SetStopToken(c.stopped ? stopping.get_token() : std::stop_token());
        handler.SetConnectionType(c.connectionType);
        unit.ClearRequests();
        unit.SetFault(c.fault);
        int16_t regs[2] = { 7, 7 };
        EXPECT_EQ(handler.ReadHoldingRegisters(&master, 1, 11, regs, 2), c.expectedResult);
        EXPECT_EQ(unit.RequestCount(), c.expectedSends);
        EXPECT_EQ(regs[0], 0); // the master clears its output on failure
        unit.ClearFaults();
    }
}

TEST_F(ModbusHandlerTest, StopsAtTheFirstSuccess)
{
    Open(0, kReplyTimeoutMs);
    handler.SetConnectionType(TModbusHandler::kUsbConnection);
    unit.SetRegister(10, 0x1234);
    unit.SetCoil(4, true);
    unit.InjectFault(Fault(Kind::Silence), 2);
    int16_t reg = 0;
    EXPECT_EQ(handler.ReadHoldingRegisters(&master, 1, 11, &reg, 1), 0);
    EXPECT_EQ(reg, 0x1234);
    EXPECT_EQ(unit.RequestCount(), 3u);

    unit.ClearRequests();
    int32_t coil = 0;
    EXPECT_EQ(handler.ReadCoils(&master, 1, 5, &coil, 1), 0);
    EXPECT_EQ(coil, 1);
    EXPECT_EQ(handler.WriteRegister(&master, 1, 35, 123), 0);
    EXPECT_EQ(unit.Register(34), 123);
    EXPECT_EQ(unit.RequestCount(), 2u);
}

TEST_F(ModbusHandlerTest, WithoutMasterNothingIsSent)
{
    int16_t reg = 5;
    int32_t coil = 5;
    for (int type : { 0, 1 }) {
        handler.SetConnectionType(type);
        EXPECT_EQ(handler.ReadHoldingRegisters(nullptr, 1, 1, &reg, 1), kMbusIllegalState);
        EXPECT_EQ(handler.ReadCoils(nullptr, 1, 1, &coil, 1), kMbusIllegalState);
        EXPECT_EQ(handler.WriteRegister(nullptr, 1, 35, 123), kMbusIllegalState);
    }
    // A closed master answers "Illegal state" by itself, once per try.
    EXPECT_EQ(handler.ReadHoldingRegisters(&master, 1, 1, &reg, 1), kMbusIllegalState);
    EXPECT_EQ(unit.RequestCount(), 0u);
}

} // namespace
