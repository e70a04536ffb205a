// The register store shared by its port's worker and the user-interface thread: Reset and a master
// taken away while a read is out, and both threads at the image at once. Runs under
// ThreadSanitizer as well.

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "tests/devicelink/RegisterDataStoreTestHost.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace devicelink;
using storetest::RecordingHost;
using testsupport::Fault;
using testsupport::UnitSimulator;
using Kind = testsupport::Fault::Kind;
using namespace std::chrono_literals;

namespace {

constexpr int kTimeoutMs = 1500;
// A reply slow enough for the other thread to act meanwhile, even on a loaded machine.
constexpr int kDelayMs = 600;

class RegisterDataStoreSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int a = 0; a < 200; ++a)
            unit.SetRegister(a, static_cast<uint16_t>(a + 1000));
        master = std::make_unique<MbusRtuMasterProtocol>();
        ASSERT_EQ(master->SetTimeout(kTimeoutMs), 0);
        ASSERT_EQ(master->SetRetryCount(1), 0);
        ASSERT_EQ(master->OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
        handler.SetConnectionType(1);
        store.SetHost(&host);
        store.SetProtocol(master.get());
        store.Reset();
        for (int i = 1; i <= 120; ++i)
            store.AddHoldingRegister(i);
        store.StartRead();
    }

    UnitSimulator unit;
    std::unique_ptr<MbusRtuMasterProtocol> master;
    TModbusHandler handler;
    TRegisterDataStore store { handler };
    RecordingHost host;
};

TEST_F(RegisterDataStoreSharing, ResetWhileAReadIsOutDropsTheRun)
{
    unit.InjectFault(Fault(Kind::Delay, kDelayMs));
    std::thread worker([this] { store.ReadAll(nullptr); });
    ASSERT_TRUE(unit.WaitForRequests(1, 2s));
    // The user connects again while the worker waits for the reply.
    store.Reset();
    store.AddHoldingRegister(3);
    worker.join();

    // The reply for the old image went nowhere, and the read did not go on.
    EXPECT_EQ(unit.RequestCount(), 1u);
    EXPECT_EQ(store.GetState(), StoreState::Collect);
    EXPECT_EQ(store.ItemCount(), 1);
    EXPECT_FALSE(store.IsReadComplete());
    EXPECT_FALSE(store.HasFailed());
    EXPECT_TRUE(host.Calls().empty());
    uint16_t v = 0;
    store.GetHoldingRegisters(3, std::span(&v, 1));
    EXPECT_EQ(v, 0);
    EXPECT_THROW(store.GetHoldingRegisters(4, std::span(&v, 1)), std::out_of_range);

    store.StartRead();
    store.ReadAll(nullptr);
    EXPECT_TRUE(store.IsTransferComplete());
    store.GetHoldingRegisters(3, std::span(&v, 1));
    EXPECT_EQ(v, 1002);
}

TEST_F(RegisterDataStoreSharing, DetachedMasterIsNeverUsedAgain)
{
    unit.SetFault(Fault(Kind::Delay, kDelayMs));
    std::thread worker([this] { store.ReadAll(nullptr); });
    ASSERT_TRUE(unit.WaitForRequests(1, 2s));
    // The worker's owner frees the master as soon as the store has let go of it; the sanitizers
    // catch any later use.
    store.SetProtocol(nullptr);
    master.reset();
    worker.join();

    EXPECT_TRUE(store.HasFailed());
    EXPECT_EQ(store.GetState(), StoreState::Idle);
    const auto calls = host.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(calls[0].text.find("Failed"), std::string::npos);
    // The run that was out when the master was taken came back into the image.
    uint16_t v = 0;
    store.GetHoldingRegisters(50, std::span(&v, 1));
    EXPECT_EQ(v, 1049);
}

TEST_F(RegisterDataStoreSharing, BothThreadsAtTheImageAtOnce)
{
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    store.SetProgressHandler([](rtl::TObject*, const std::string&, bool, int) {});
    std::thread worker([&] {
        while (!stop) {
            store.SendClearCounters();
            store.ReadAll(nullptr);
            if (store.GetState() == StoreState::Idle) {
                ++reads;
                store.StartRead();
            }
        }
    });

    // The user-interface thread: settings reading and editing, progress, commands, reconnects.
    // The line takes a reply's wire time, so a whole read can outlast many rounds: a reconnect comes only
    // once a read has ended since the last one, or no read would ever end. The give-up time keeps a fault
    // from hanging the run.
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    int round = 0;
    int reads_at_reset = 0;
    while ((std::chrono::steady_clock::now() < until || reads < 3) && std::chrono::steady_clock::now() < give_up) {
        ++round;
        try {
            std::array<uint16_t, 2> two {};
            store.GetHoldingRegisters(round % 119 + 1, two);
            store.SetHoldingRegisterMasked(round % 120 + 1, 0x00F0, 0x00FF);
            uint16_t v = 0;
            store.GetHoldingRegisterMasked(7, 0xFFFF, v);
            int c = 0;
            store.GetCoil(1, c);
        } catch (const std::out_of_range&) {
            // Between a Reset and the registration that follows it.
        }
        store.GetProgress();
        store.IsTransferComplete();
        if (round % 50 == 0)
            store.RequestClearCounters();
        if (round % 200 == 0 && reads > reads_at_reset) {
            reads_at_reset = reads;
            store.Reset();
            store.AddCoil(1);
            for (int i = 1; i <= 120; ++i)
                store.AddHoldingRegister(i);
            store.StartRead();
        }
        std::this_thread::sleep_for(200us);
    }
    stop = true;
    worker.join();
    ASSERT_GE(reads, 3) << "the worker's reads never ended";

    // Whatever happened meanwhile, a read now fills the image correctly.
    store.SetProgressHandler(nullptr);
    store.StartRead();
    store.ReadAll(nullptr);
    ASSERT_TRUE(store.IsTransferComplete());
    std::array<uint16_t, 120> image {};
    store.GetHoldingRegisters(1, image);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(image[static_cast<size_t>(i)], unit.Register(i)) << i;
    EXPECT_EQ(unit.Register(34), 123); // the clear-counters command reached the unit
}

} // namespace
