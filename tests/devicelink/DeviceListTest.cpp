// The list of connected devices on its own: which devices each per-port service reaches, the
// collect step of a read, and a lock that a raising setting does not keep.

#include "devicelink/DeviceList.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/SerialThread.h"
#include "platform/classes/Create.h"
#include "tests/support/SerialLinkDoubles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace devicelink;
using namespace testsupport;

namespace {

class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override { vcl::SetMainThread(); }

    FakeWindow window;
    TModbusHandler handler;
    TRegisterDataStore store { handler };
    TDeviceList list { window };
    FakeSettings settings0 { store, 3, 4 };
    FakeSettings settings1 { store, 1, 1 };
    FakeSettings settings1b { store, 1, 1 };
    FakeDevice port0 { 0, settings0 };
    FakeDevice port1 { 1, settings1 };
    FakeDevice port1b { 1, settings1b };
};

TEST_F(DeviceListTest, EachServiceReachesTheDevicesItShould)
{
    EXPECT_FALSE(list.PollPort(nullptr, 2));
    list.ShowFirstDevice(); // empty: nothing
    list.Add(port1);
    list.Add(port0);
    list.Add(port1b);
    list.Add(port1);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.HasPort(1));
    EXPECT_FALSE(list.HasPort(2));

    // Polling a port reaches its devices only, in list order, with their slave address.
    settings1.pending = 2;
    EXPECT_TRUE(list.PollPort(nullptr, 1));
    EXPECT_EQ(settings1.polls.load(), 2); // listed twice
    EXPECT_EQ(settings1b.polls.load(), 1);
    EXPECT_EQ(settings0.polls.load(), 0);
    EXPECT_EQ(settings1.slave.load(), 1);
    EXPECT_FALSE(list.PollPort(nullptr, 2));

    // The refresh reports every device's status unless the window is closing.
    settings0.statusPending = true;
    window.closing = true;
    list.RefreshAll();
    EXPECT_EQ(settings0.reports.load(), 0);
    window.closing = false;
    list.RefreshAll();
    EXPECT_EQ(settings0.reports.load(), 1);

    // The device name goes to the port's first device; the first group to the list's first.
    list.SetPortDeviceName(1, "Unit");
    EXPECT_EQ(settings1.Prefixes(), std::vector<std::string> { "Unit" });
    EXPECT_TRUE(settings1b.Prefixes().empty());
    list.SetPortDeviceName(2, "Nobody");
    list.ShowFirstDevice();
    EXPECT_EQ(settings1.firstGroupShown.load(), 1);

    // Removing takes every entry of the device; an unlisted one changes nothing.
    list.Remove(port1);
    EXPECT_EQ(list.Count(), 2);
    list.Remove(port1);
    EXPECT_EQ(list.Count(), 2);
    list.Remove(port1b);
    EXPECT_FALSE(list.HasPort(1));
}

TEST_F(DeviceListTest, ARaisingSettingLeavesTheLockFree)
{
    list.Add(port0);
    settings0.SetOnPoll([] { throw std::out_of_range("vector"); });
    EXPECT_THROW(list.PollPort(nullptr, 0), std::out_of_range);
    // Another thread gets the list at once (a kept lock would hold it here for ever).
    bool listed = false;
    std::thread other([&] { listed = list.HasPort(0); });
    other.join();
    EXPECT_TRUE(listed);
}

TEST_F(DeviceListTest, CollectWaitsForADeviceOnThePort)
{
    TSerialLinks links;
    links.handler = &handler;
    links.stores[0] = &store;
    links.host = &window;
    vcl::TOwned<TSerialThread> worker(vcl::Create<TSerialThread>(0, 1, list, links));
    store.Reset();
    list.Add(port1);
    list.ServiceRead(nullptr, *worker);
    EXPECT_EQ(store.GetState(), StoreState::Collect);
    EXPECT_EQ(settings1.collects.load(), 0);

    // With a device on the port its settings register and the read starts (and, without a
    // master, fails at once: the store ends idle, its read over).
    list.Add(port0);
    list.ServiceRead(nullptr, *worker);
    EXPECT_EQ(settings0.collects.load(), 1);
    EXPECT_EQ(settings1.collects.load(), 0);
    EXPECT_EQ(store.ItemCount(), 7);
    EXPECT_EQ(store.GetState(), StoreState::Idle);
    EXPECT_TRUE(store.HasFailed());
}

} // namespace
