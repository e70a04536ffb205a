// The register store: its image and index maps, the runs it reads from a simulated unit on a
// pseudo-terminal, its progress reports and failure path, and the clear-counters command.

#include "devicelink/RegisterDataStore.h"
#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "platform/rtl/Exceptions.h"
#include "tests/devicelink/RegisterDataStoreTestHost.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace devicelink;
using storetest::HostCall;
using storetest::RecordingHost;
using testsupport::Fault;
using testsupport::UnitSimulator;
using Kind = testsupport::Fault::Kind;

namespace {

// How long the master waits for a reply. The simulator always answers unless a test makes it fall
// silent, so the wait ends with the reply; the bound only matters on a machine so loaded that the
// simulator's thread is not scheduled for a while, and a short one made reads fail there.
constexpr int kReplyWaitMs = 2000;
// The wait in the one test that expects silence: every request in it times out.
constexpr int kSilenceMs = 40;

// (function, wire address, count or value) of each request the unit received.
using Request = std::tuple<int, int, int>;

std::vector<Request> RequestsOf(const UnitSimulator& unit)
{
    std::vector<Request> out;
    for (const auto& r : unit.Requests())
        out.emplace_back(r.function, r.address, r.quantity);
    return out;
}

std::string OutOfRangeText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "(nothing raised)";
}

void AddRegisters(TRegisterDataStore& store, int first, int last)
{
    for (int i = first; i <= last; ++i)
        store.AddHoldingRegister(i);
}

void AddCoils(TRegisterDataStore& store, int first, int last)
{
    for (int i = first; i <= last; ++i)
        store.AddCoil(i);
}

uint16_t Pattern(int address)
{
    return static_cast<uint16_t>(address * 7 + 1);
}

// ---------------------------------------------------------------------------------------------
// The image without a line.

class RegisterDataStoreImage : public ::testing::Test {
protected:
    TModbusHandler handler;
    TRegisterDataStore store { handler };
};

TEST_F(RegisterDataStoreImage, RegisteringAnIndexTwiceChangesNothing)
{
    store.Reset();
    EXPECT_EQ(store.GetState(), StoreState::Collect);
    store.AddCoil(7);
    store.AddCoil(7);
    store.AddHoldingRegister(3);
    store.AddHoldingRegister(1);
    store.AddHoldingRegister(3);
    EXPECT_EQ(store.CoilCount(), 1);
    EXPECT_EQ(store.RegisterCount(), 2);
    EXPECT_EQ(store.ItemCount(), 3);

    store.SetHoldingRegister(3, 0xBEEF);
    store.AddHoldingRegister(3);
    uint16_t v = 0;
    store.GetHoldingRegisters(3, std::span(&v, 1));
    EXPECT_EQ(v, 0xBEEF); // the value survives the second registration
}

TEST_F(RegisterDataStoreImage, UnregisteredIndicesRaiseOutOfRange)
{
    store.AddCoil(5);
    store.AddHoldingRegister(5);
    uint16_t v = 0;
    int c = 0;
    EXPECT_EQ(OutOfRangeText([&] { store.GetCoil(6, c); }), "vector");
    EXPECT_EQ(OutOfRangeText([&] { store.GetCoil(4, c); }), "vector<bool>");
    EXPECT_EQ(OutOfRangeText([&] { store.SetCoil(-1, 1); }), "vector");
    EXPECT_EQ(OutOfRangeText([&] { store.GetHoldingRegisters(6, std::span(&v, 1)); }), "vector");
    EXPECT_EQ(OutOfRangeText([&] { store.SetHoldingRegister(4, 1); }), "vector");
    EXPECT_EQ(OutOfRangeText([&] { store.GetHoldingRegisterMasked(0, 1, v); }), "vector");
    // Two registers from the last one run past the map.
    std::array<uint16_t, 2> two {};
    EXPECT_EQ(OutOfRangeText([&] { store.GetHoldingRegisters(5, two); }), "vector");

    store.SetCoil(5, 42);
    EXPECT_EQ(store.GetCoil(5, c), 1);
    EXPECT_EQ(c, 1);

    store.Reset();
    EXPECT_EQ(store.ItemCount(), 0);
    EXPECT_EQ(OutOfRangeText([&] { store.GetCoil(5, c); }), "vector");
    EXPECT_EQ(OutOfRangeText([&] { store.GetHoldingRegisters(5, std::span(&v, 1)); }), "vector");
    store.AddCoil(5);
    EXPECT_EQ(store.GetCoil(5, c), 0); // registered afresh, as zero
}

TEST_F(RegisterDataStoreImage, MaskedAccessAndMultiRegisterWrites)
{
    AddRegisters(store, 1, 2);
    store.SetHoldingRegister(1, 0x1234);
    store.SetHoldingRegisterMasked(1, 0x0050, 0x00F0);
    uint16_t v = 0;
    store.GetHoldingRegisters(1, std::span(&v, 1));
    EXPECT_EQ(v, 0x1254);
    store.GetHoldingRegisterMasked(1, 0x00F0, v);
    EXPECT_EQ(v, 0x0050);

    // A write that runs into an unregistered index changes nothing at all.
    const std::array<uint16_t, 3> three { 1, 2, 3 };
    EXPECT_THROW(store.SetHoldingRegisters(1, three), std::out_of_range);
    std::array<uint16_t, 2> two {};
    store.GetHoldingRegisters(1, two);
    EXPECT_EQ(two[0], 0x1254);
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(store.SetHoldingRegisters(1, std::span(three.data(), 2)), 0);
    store.GetHoldingRegisters(1, two);
    EXPECT_EQ(two, (std::array<uint16_t, 2> { 1, 2 }));
}

TEST_F(RegisterDataStoreImage, IndicesNoReferenceCanHaveAreRefused)
{
    const auto text = [](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "(nothing raised)";
    };
    EXPECT_EQ(text([&] { store.AddCoil(-1); }),
        "InsertCoilIndex - Trying to access a vector position that doesn't exist");
    EXPECT_EQ(text([&] { store.AddHoldingRegister(TRegisterDataStore::kMaxIndex + 1); }),
        "InserHoldingRegistersSingleIndex - Trying to access a vector position that doesn't exist");
    EXPECT_EQ(text([&] { store.AddHoldingRegister(INT32_MAX); }),
        "InserHoldingRegistersSingleIndex - Trying to access a vector position that doesn't exist");
    EXPECT_EQ(store.ItemCount(), 0);
    store.AddHoldingRegister(TRegisterDataStore::kMaxIndex);
    EXPECT_EQ(store.RegisterCount(), 1);
}

TEST_F(RegisterDataStoreImage, NothingRegisteredIsNeverATransfer)
{
    EXPECT_FALSE(store.IsTransferComplete());
    store.Reset();
    store.StartRead();
    store.ReadAll(nullptr);
    EXPECT_EQ(store.GetState(), StoreState::Idle);
    EXPECT_TRUE(store.IsReadComplete());
    EXPECT_FALSE(store.IsTransferComplete());
}

// ---------------------------------------------------------------------------------------------
// Reading from a simulated unit.

class RegisterDataStoreRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int a = 0; a < 2000; ++a) {
            unit.SetRegister(a, Pattern(a));
            unit.SetCoil(a, a % 3 == 0);
        }
        OpenMaster(1);
        handler.SetConnectionType(1); // COM: one try per request
        store.SetHost(&host);
        store.SetProtocol(&master);
    }

    void OpenMaster(int retries, int timeoutMs = kReplyWaitMs)
    {
        store.SetProtocol(nullptr);
        master.ClosePort();
        ASSERT_EQ(master.SetTimeout(timeoutMs), 0);
        ASSERT_EQ(master.SetRetryCount(retries), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
        store.SetProtocol(&master);
    }

    // One worker turn on a thread of its own, as the port's worker runs it.
    void Turn()
    {
        std::thread worker([this] {
            workerId = std::this_thread::get_id();
            store.ReadAll(nullptr);
        });
        worker.join();
    }

    void WithProgressHandler()
    {
        store.SetProgressHandler([](rtl::TObject*, const std::string&, bool, int) {});
    }

    UnitSimulator unit;
    MbusRtuMasterProtocol master;
    TModbusHandler handler;
    TRegisterDataStore store { handler };
    RecordingHost host;
    std::thread::id workerId;
};

TEST_F(RegisterDataStoreRead, RunsFollowTheRegisteredIndices)
{
    struct Range {
        bool coils;
        int first;
        int last;
    };
    struct Case {
        const char* name;
        std::vector<Range> ranges;
        std::vector<Request> requests;
    };
    const std::vector<Case> cases = {
        { "coils 3 to 5", { { true, 3, 5 } }, { { 1, 2, 3 } } },
        { "coils 1 and 5", { { true, 1, 1 }, { true, 5, 5 } }, { { 1, 0, 1 }, { 1, 4, 1 } } },
        { "120 registers", { { false, 1, 120 } }, { { 3, 0, 50 }, { 3, 50, 50 }, { 3, 100, 20 } } },
        { "a gap", { { false, 1, 10 }, { false, 12, 15 } }, { { 3, 0, 10 }, { 3, 11, 4 } } },
        { "a gap after the limit", { { false, 1, 60 }, { false, 70, 70 } },
            { { 3, 0, 50 }, { 3, 50, 10 }, { 3, 69, 1 } } },
        // The last index after a run cut by the limit is read too.
        { "51 registers", { { false, 1, 51 } }, { { 3, 0, 50 }, { 3, 50, 1 } } },
        { "801 coils", { { true, 1, 801 } }, { { 1, 0, 800 }, { 1, 800, 1 } } },
        { "coils before registers", { { false, 2, 2 }, { true, 9, 9 } }, { { 1, 8, 1 }, { 3, 1, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Reset();
        for (const Range& r : c.ranges)
            r.coils ? AddCoils(store, r.first, r.last) : AddRegisters(store, r.first, r.last);
        store.StartRead();
        unit.ClearRequests();
        Turn(); // without a progress handler one turn reads everything
        EXPECT_EQ(RequestsOf(unit), c.requests);
        EXPECT_TRUE(store.IsTransferComplete());
        EXPECT_FALSE(store.HasFailed());
        for (const Range& r : c.ranges) {
            for (int i = r.first; i <= r.last; ++i) {
                if (r.coils) {
                    int v = -1;
                    EXPECT_EQ(store.GetCoil(i, v), (i - 1) % 3 == 0 ? 1 : 0) << "coil " << i;
                } else {
                    uint16_t v = 0;
                    store.GetHoldingRegisters(i, std::span(&v, 1));
                    EXPECT_EQ(v, Pattern(i - 1)) << "register " << i;
                }
            }
        }
    }
}

TEST_F(RegisterDataStoreRead, FirstReadReportsEveryRunAndEndsTheTurn)
{
    WithProgressHandler();
    store.Reset();
    AddCoils(store, 1, 10);
    AddRegisters(store, 1, 120);
    EXPECT_EQ(store.ItemCount(), 130);
    store.StartRead();

    Turn();
    EXPECT_EQ(unit.RequestCount(), 1u);
    auto report = store.GetProgress();
    EXPECT_EQ(report.Text, "Reading Coils 1 to 10\n");
    EXPECT_FALSE(report.Failed);
    EXPECT_TRUE(report.Pending);
    EXPECT_EQ(report.Steps, 10);
    report = store.GetProgress();
    EXPECT_FALSE(report.Pending);
    EXPECT_EQ(report.Steps, 0);

    // Reports not taken add up; the text is the latest run's.
    Turn();
    Turn();
    EXPECT_EQ(unit.RequestCount(), 3u);
    report = store.GetProgress();
    EXPECT_EQ(report.Text, "Reading Holding Registers 51 to 100\n");
    EXPECT_EQ(report.Steps, 100);
    EXPECT_EQ(store.GetState(), StoreState::Read);
    EXPECT_FALSE(store.IsTransferComplete());
    EXPECT_TRUE(host.Calls().empty());

    Turn();
    report = store.GetProgress();
    EXPECT_EQ(report.Text, "Reading Holding Registers 101 to 120\n");
    EXPECT_EQ(report.Steps, 20);
    EXPECT_TRUE(store.IsTransferComplete());
    EXPECT_TRUE(store.IsReadComplete());
    const auto calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, HostCall::Kind::PostReadAgainTimer);
    EXPECT_EQ(calls[0].intervalMs, 30000u);
    EXPECT_EQ(calls[0].thread, workerId);

    // A re-read runs through in one turn and reports nothing.
    store.StartRead();
    unit.ClearRequests();
    Turn();
    EXPECT_EQ(unit.RequestCount(), 4u);
    EXPECT_FALSE(store.GetProgress().Pending);
    EXPECT_TRUE(store.IsTransferComplete());
}

// The failed run's report goes to the worker's hand-over, which runs the failure path with its
// text; the store is at rest (Idle) meanwhile but says it is in its failure path, and the re-read is
// armed only once that has ended with the window still connected.
TEST_F(RegisterDataStoreRead, FailedRunOfTheFirstReadIsReportedAndArmsTheRereadAfterItsFailurePath)
{
    struct Case {
        bool coils;
        int last;
        bool connected;
        bool disconnects; // the failure path gives the unit up
        const char* text;
    };
    const Case cases[] = {
        { true, 800, true, false, "Reading coils1 to 800Failed" },
        { false, 50, true, false, "Reading Holding Registers 1 to 50Failed" },
        { false, 7, false, false, "Reading Holding Registers 1 to 7Failed" },
        { false, 7, true, true, "Reading Holding Registers 1 to 7Failed" },
    };
    WithProgressHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.disconnects ? ", given up" : ""));
        host.Clear();
        host.connected = c.connected;
        host.disconnectOnFailure = c.disconnects;
        store.Reset();
        c.coils ? AddCoils(store, 1, c.last) : AddRegisters(store, 1, c.last);
        store.StartRead();
        unit.InjectFault(Fault(Kind::Exception, 2));
        Turn();
        const auto report = store.GetProgress();
        EXPECT_EQ(report.Text, c.text);
        EXPECT_TRUE(report.Failed);
        EXPECT_TRUE(report.Pending);
        EXPECT_EQ(report.Steps, 0);
        EXPECT_TRUE(store.HasFailed());
        EXPECT_TRUE(store.IsReadComplete());
        EXPECT_EQ(store.GetState(), StoreState::Idle);
        EXPECT_FALSE(store.IsTransferComplete());
        EXPECT_TRUE(store.IsInFailurePath());
        EXPECT_TRUE(host.Calls().empty()) << "nothing before the hand-over";

        std::thread worker([&] {
            workerId = std::this_thread::get_id();
            store.RunFailurePath(report.Text);
        });
        worker.join();
        EXPECT_FALSE(store.IsInFailurePath());
        const auto calls = host.Calls();
        const bool rearmed = c.connected && !c.disconnects;
        ASSERT_EQ(calls.size(), rearmed ? 2u : 1u);
        EXPECT_EQ(calls[0].kind, HostCall::Kind::AcknowledgeFailedRead);
        EXPECT_EQ(calls[0].text, c.text);
        EXPECT_TRUE(calls[0].storeInFailurePath);
        EXPECT_EQ(calls[0].thread, workerId);
        if (rearmed) {
            EXPECT_EQ(calls[1].kind, HostCall::Kind::PostReadAgainTimer);
            EXPECT_EQ(calls[1].intervalMs, 30000u);
            EXPECT_EQ(calls[1].thread, workerId);
        }
    }
    host.disconnectOnFailure = false;

    // A reset while the failure path runs (the user connects again) begins another connection:
    // the old path arms nothing for it.
    host.Clear();
    host.connected = true;
    store.Reset();
    AddRegisters(store, 1, 7);
    store.StartRead();
    unit.InjectFault(Fault(Kind::Exception, 2));
    Turn();
    const auto report = store.GetProgress();
    ASSERT_TRUE(store.IsInFailurePath());
    store.Reset();
    EXPECT_FALSE(store.IsInFailurePath());
    store.RunFailurePath(report.Text);
    const auto calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, HostCall::Kind::AcknowledgeFailedRead);
}

TEST_F(RegisterDataStoreRead, ReReadFailureIsAcknowledgedOnTheWorkerAndKeepsTheImage)
{
    AddRegisters(store, 1, 120);
    store.StartRead();
    Turn();
    ASSERT_TRUE(store.IsTransferComplete());

    for (bool disconnects : { false, true }) {
        SCOPED_TRACE(disconnects ? "window disconnects" : "window reconnects");
        for (int a = 0; a < 120; ++a)
            unit.SetRegister(a, static_cast<uint16_t>(0x8000 + a));
        host.Clear();
        host.connected = true;
        host.disconnectOnFailure = disconnects;
        unit.ClearRequests();
        // The first run is answered, the second meets an exception.
        unit.InjectFault(Fault(Kind::Delay, 0));
        unit.InjectFault(Fault(Kind::Exception, 4));
        store.StartRead();
        Turn();
        EXPECT_EQ(unit.RequestCount(), 2u);

        const auto calls = host.Calls();
        ASSERT_EQ(calls.size(), disconnects ? 1u : 2u);
        EXPECT_EQ(calls[0].kind, HostCall::Kind::AcknowledgeFailedRead);
        EXPECT_EQ(calls[0].text, "Reading Holding Registers 51 to 100Failed");
        EXPECT_EQ(calls[0].thread, workerId);
        EXPECT_TRUE(calls[0].storeInFailurePath);
        EXPECT_FALSE(store.IsInFailurePath());
        if (!disconnects) {
            EXPECT_EQ(calls[1].kind, HostCall::Kind::PostReadAgainTimer);
            EXPECT_EQ(calls[1].thread, workerId);
        }
        EXPECT_FALSE(store.GetProgress().Pending);

        // Consistent: the run that came back is in, the rest keeps what it had.
        EXPECT_TRUE(store.HasFailed());
        EXPECT_EQ(store.GetState(), StoreState::Idle);
        EXPECT_EQ(store.ItemCount(), 120);
        std::array<uint16_t, 120> image {};
        store.GetHoldingRegisters(1, image);
        for (int i = 0; i < 120; ++i)
            EXPECT_EQ(image[static_cast<size_t>(i)], i < 50 ? 0x8000 + i : Pattern(i)) << i;

        // The next read starts from the first index and completes.
        unit.ClearRequests();
        store.StartRead();
        EXPECT_FALSE(store.HasFailed());
        Turn();
        EXPECT_EQ(unit.RequestCount(), 3u);
        EXPECT_TRUE(store.IsTransferComplete());
        store.GetHoldingRegisters(1, image);
        EXPECT_EQ(image[119], 0x8000 + 119);
        // Put the pattern back for the next round.
        for (int a = 0; a < 120; ++a)
            unit.SetRegister(a, Pattern(a));
        store.StartRead();
        Turn();
    }
}

// Which values the image holds as the unit gave them: before any read, everything put in; once a
// read has started, only what a read got, and after a failed read only what that read or a later
// one got. The rest is listed in runs of registered indices.
TEST_F(RegisterDataStoreRead, TheImageHoldsOnlyWhatAReadGotAndListsTheRest)
{
    auto runs = [this] {
        std::string text;
        for (const TUnreadRun& r : store.UnreadRuns())
            text += (r.coils ? "c" : "r") + std::to_string(r.first) + "-" + std::to_string(r.last) + " ";
        return text;
    };
    AddCoils(store, 1, 10);
    AddRegisters(store, 1, 120);
    AddRegisters(store, 200, 200);
    EXPECT_TRUE(store.HoldsRegisters(1, 120)) << "nothing read yet: the image is the program's own";
    EXPECT_EQ(runs(), "");

    store.StartRead();
    EXPECT_FALSE(store.HoldsRegisters(1, 1)) << "a read started and did not get it yet";
    EXPECT_EQ(runs(), "c1-10 r1-200 ");
    Turn();
    EXPECT_TRUE(store.HoldsCoil(10));
    EXPECT_TRUE(store.HoldsRegisters(1, 120));
    EXPECT_EQ(runs(), "");

    // Registered after the read: not the unit's value until a read gets it.
    AddRegisters(store, 300, 301);
    EXPECT_FALSE(store.HoldsRegisters(300, 1));
    EXPECT_FALSE(store.HoldsRegisters(120, 181)) << "a span reaching an unregistered index";
    EXPECT_EQ(runs(), "r300-301 ");

    // The second register run fails: what that read got is held, the rest is not, though an
    // earlier read got it.
    unit.InjectFault(Fault(Kind::Delay, 0));
    unit.InjectFault(Fault(Kind::Delay, 0));
    unit.InjectFault(Fault(Kind::Exception, 2));
    store.StartRead();
    Turn();
    ASSERT_TRUE(store.HasFailed());
    EXPECT_TRUE(store.HoldsRegisters(1, 50));
    EXPECT_FALSE(store.HoldsRegisters(50, 2));
    EXPECT_EQ(runs(), "r51-301 ");

    store.StartRead();
    Turn();
    EXPECT_FALSE(store.HasFailed());
    EXPECT_EQ(runs(), "");
    EXPECT_TRUE(store.HoldsRegisters(300, 2));
}

TEST_F(RegisterDataStoreRead, UsbRunWithoutRepliesIsSentTenTimes)
{
    OpenMaster(1, kSilenceMs); // the worker's retry count
    handler.SetConnectionType(TModbusHandler::kUsbConnection);
    AddRegisters(store, 1, 3);
    store.StartRead();
    unit.SetFault(Fault(Kind::Silence));
    Turn();
    EXPECT_EQ(unit.RequestCount(), 10u);
    EXPECT_TRUE(store.HasFailed());
    const auto calls = host.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].text, "Reading Holding Registers 1 to 3Failed");
}

TEST_F(RegisterDataStoreRead, ReadWithoutMasterFailsCleanly)
{
    store.SetProtocol(nullptr);
    WithProgressHandler();
    AddCoils(store, 1, 4);
    store.StartRead();
    Turn();
    EXPECT_EQ(store.GetProgress().Text, "Reading coils1 to 4Failed");
    EXPECT_TRUE(store.HasFailed());
    EXPECT_EQ(unit.RequestCount(), 0u);
}

TEST_F(RegisterDataStoreRead, ClearCountersIsSentOnceAndRetriedAfterAFailure)
{
    // Nothing requested: nothing sent.
    EXPECT_FALSE(store.SendClearCounters());
    EXPECT_EQ(unit.RequestCount(), 0u);

    store.RequestClearCounters();
    unit.InjectFault(Fault(Kind::Exception, 4));
    EXPECT_FALSE(store.SendClearCounters()); // failed: stays requested
    EXPECT_TRUE(store.SendClearCounters());
    EXPECT_FALSE(store.SendClearCounters());
    const std::vector<Request> writes = { { 6, 34, 123 }, { 6, 34, 123 } };
    EXPECT_EQ(RequestsOf(unit), writes);
    EXPECT_EQ(unit.Register(34), 123);
}

TEST_F(RegisterDataStoreRead, ClearCountersIsDroppedWithoutAUnit)
{
    // Requested while the port has no master: not kept for a unit that comes later.
    store.SetProtocol(nullptr);
    store.RequestClearCounters();
    store.SetProtocol(&master);
    EXPECT_FALSE(store.SendClearCounters());

    // Requested, then the master goes away: dropped with it.
    store.RequestClearCounters();
    store.SetProtocol(nullptr);
    store.SetProtocol(&master);
    EXPECT_FALSE(store.SendClearCounters());
    EXPECT_EQ(unit.RequestCount(), 0u);

    // The same master again keeps the request.
    store.RequestClearCounters();
    store.SetProtocol(&master);
    EXPECT_TRUE(store.SendClearCounters());
    EXPECT_EQ(unit.RequestCount(), 1u);
}

} // namespace
