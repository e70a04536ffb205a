// The serial manager and its port workers against simulated units: the search of one to three
// ports, the first read with its reports, live polling, clear counters, failures and reopening,
// and stopping every worker.

#include "tests/devicelink/SerialLinkFixture.h"
#include "tests/support/FtdiFakeTree.h"
#include "tests/support/PacingRelay.h"

#include "platform/io/SerialLine.h"

#include <algorithm>

using namespace serialtest;
using testsupport::Fault;
using testsupport::FtdiFakeTree;
using testsupport::PacingRelay;
using testsupport::RegisterMap;
using testsupport::UnitSimulator;

namespace {

RegisterMap UnitOfType(int deviceType)
{
    RegisterMap map = RegisterMap::Full();
    map.SetRegister(TSerialThread::kDeviceTypeRegister - 1, static_cast<uint16_t>(deviceType));
    return map;
}

size_t Count(const UnitSimulator& unit, int function, int address)
{
    size_t n = 0;
    for (const auto& r : unit.Requests())
        n += r.function == function && r.address == address;
    return n;
}

struct Found {
    TSerialThread* sender = nullptr;
    int deviceType = -1;
    bool found = false;
    bool onUiThread = false;
    int calls = 0;
};

TSerialThread::TSearchEvent Recorder(Found& into)
{
    return [&into](TSerialThread* sender, int deviceType, bool found) {
        into.sender = sender;
        into.deviceType = deviceType;
        into.found = found;
        into.onUiThread = OnUiThread();
        ++into.calls;
    };
}

// Each port finds its own unit and its device type; USB converters are taken by description in
// the fixed order, each one only once.
TEST_F(SerialLinkTest, SearchReadsTheDeviceTypeOfOneToThreePorts)
{
    // USB: the descriptions of converters ttyUSB0..2, and which converter each port then takes.
    const char* descriptions[] = { "USB <-> Serial", "Tavrinox", "Z4R" };
    const std::vector<int> usbUnitOfPort[] = { {}, { 0 }, { 1, 0 }, { 1, 0, 2 } };
    for (const bool usb : { false, true }) {
        for (int count = 1; count <= 3; ++count) {
            SCOPED_TRACE((usb ? "USB, " : "COM, ") + std::to_string(count) + " units");
            std::vector<std::unique_ptr<UnitSimulator>> units;
            std::vector<UnitSimulator*> raw;
            FtdiFakeTree tree;
            for (int i = 0; i < count; ++i) {
                units.push_back(std::make_unique<UnitSimulator>(UnitOfType(40 + i)));
                raw.push_back(units.back().get());
                tree.Add(i, { descriptions[i], units.back()->DevicePath() });
            }
            io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());
            if (usb)
                registry.SetConnectionType(0);
            else
                UseComPorts(raw);
            Scope scope(*this, &driver);
            TSerialManager& m = Manager();

            for (int port = 0; port < count; ++port) {
                Found found;
                m.StartSearch(port, 1, Recorder(found));
                const int unit = usb ? usbUnitOfPort[count][static_cast<size_t>(port)] : port;
                EXPECT_EQ(found.calls, 1);
                EXPECT_TRUE(found.onUiThread);
                EXPECT_TRUE(found.found);
                EXPECT_EQ(found.deviceType, 40 + unit);
                EXPECT_EQ(found.sender, m.FindThread(port));
                EXPECT_TRUE(stores[port]->HasProtocol());
                EXPECT_EQ(Count(*units[unit], 3, TSerialThread::kDeviceTypeRegister - 1), 1u);
            }
            EXPECT_EQ(m.LastOpened(), m.FindThread(count - 1));
            EXPECT_EQ(m.ConnectionType(), usb ? 0 : 1);
            EXPECT_EQ(handler.ConnectionType(), usb ? 0 : 1);
            EXPECT_FALSE(m.HasThread(count));

            // A port with a worker is not opened again: the stored type comes back at once.
            const auto requests = [&] {
                size_t n = 0;
                for (const auto& u : units)
                    n += u->RequestCount();
                return n;
            };
            const size_t before = requests();
            Found again;
            m.StartSearch(0, 1, Recorder(again));
            EXPECT_EQ(again.calls, 1);
            EXPECT_EQ(again.deviceType, 40 + (usb ? usbUnitOfPort[count][0] : 0));
            EXPECT_EQ(requests(), before);

            m.DestroyAll();
            for (int port = 0; port < 3; ++port) {
                EXPECT_FALSE(m.HasThread(port));
                EXPECT_FALSE(stores[port]->HasProtocol());
            }
        }
    }
}

TEST_F(SerialLinkTest, ConnectionTypeIsCreatedAsUsbWhenAbsent)
{
    UnitSimulator unit(UnitOfType(41));
    FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", unit.DevicePath() });
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    rtl::TRegistry registryView;
    registryView.SetRootKey(rtl::HKEY_CURRENT_USER);
    ASSERT_FALSE(registryView.KeyExists(TSerialManager::kRegistryKey));

    Scope scope(*this, &driver);
    ASSERT_TRUE(Manager().OpenPort(0));
    EXPECT_EQ(Manager().ConnectionType(), 0);
    ASSERT_TRUE(registryView.OpenKeyReadOnly(TSerialManager::kRegistryKey));
    EXPECT_EQ(registryView.GetDataType(TSerialManager::kConnectionTypeValue), rtl::TRegDataType::rdInteger);
    EXPECT_EQ(registryView.ReadInteger(TSerialManager::kConnectionTypeValue), 0);
    EXPECT_EQ(Manager().FindThread(0)->DeviceType(), 41);

    // A value that is there is read, not written over.
    PrivateRegistry::Write(TSerialManager::kRegistryKey, TSerialManager::kConnectionTypeValue, 7);
    EXPECT_EQ(TSerialManager::ReadRegistryInt(TSerialManager::kRegistryKey, "ConnectionType", 0), 7);
}

// A driver whose converters refuse every line setting.
class RefusingDriver : public io::FtdiDriver {
public:
    using io::FtdiDriver::FtdiDriver;
    // The converter opens (at 9600 baud) but refuses the unit's 57600.
    io::BOOL SetLineState(io::HANDLE handle, const io::DCB* dcb) override
    {
        return dcb->BaudRate == 57600 ? win::FALSE : io::FtdiDriver::SetLineState(handle, dcb);
    }
};

// Every way a search can fail says why, leaves no worker behind and holds no line.
TEST_F(SerialLinkTest, AFailedSearchSaysWhyAndLeavesNothingOpen)
{
    UnitSimulator refusing(UnitOfType(41));
    refusing.SetFault(Fault(Fault::Kind::Exception, 4));
    FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", refusing.DevicePath() });
    FtdiFakeTree lastRefuses;
    lastRefuses.Add(0, { "Z4R", refusing.DevicePath() });
    FtdiFakeTree empty;
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());
    io::FtdiDriver none(empty.SysfsRoot(), empty.DevDir());
    RefusingDriver stubborn(lastRefuses.SysfsRoot(), lastRefuses.DevDir());

    struct Case {
        const char* what;
        int connectionType;
        io::FtdiDriver* driver;
        std::string comPath; // COM0's device
        std::string text;
    };
    const Case cases[] = {
        { "no converter", 0, &none, "", "no FTDI USB converter is attached" },
        { "the last description's converter refuses the line", 0, &stubborn, "",
            "Configuration setting not supported!" },
        { "no device", 1, nullptr, "/nonexistent/ttyS9",
            "Port or socket open error: COM0 (/nonexistent/ttyS9): the device does not exist; is the "
            "converter plugged in?" },
        { "USB unit refuses the device type", 0, &driver, "", "Error opening Comm Port 0" },
        { "COM unit refuses the device type", 1, nullptr, refusing.DevicePath(),
            "Error opening Comm Port 0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registry.SetConnectionType(c.connectionType);
        if (!c.comPath.empty())
            registry.MapCom(0, c.comPath);
        Found found;
        Scope scope(*this, c.driver);
        try {
            Manager().StartSearch(0, 1, Recorder(found));
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
        EXPECT_EQ(found.calls, 0);
        EXPECT_FALSE(Manager().HasThread(0));
        EXPECT_FALSE(stores[0]->HasProtocol());
    }
    // Nothing holds the refusing unit's line any more.
    io::SerialLine probe;
    EXPECT_EQ(probe.Open(refusing.DevicePath()), 0);
    probe.Close();

    // Adding a device whose unit does not answer, and looking for a worker that is not there.
    registry.MapCom(0, refusing.DevicePath());
    FakeSettings settings(*stores[0], 0, 0);
    FakeDevice device(0, settings);
    Scope scope(*this);
    try {
        Manager().AddDevice(device);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Error opening comm 0");
    }
    try {
        Manager().FindThread(2);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Could not find serial thread with comm port '2'");
    }
    Manager().RemoveDevice(device);
}

// The first read after connecting: the settings register their indices on the worker, each run's
// report reaches the window on its own thread, in order, after the progress bar was set up; then
// the settings' queued transfers are polled one per turn and reported.
TEST_F(SerialLinkTest, FirstReadIsReportedRunByRunThenSettingsArePolled)
{
    UnitSimulator unit(UnitOfType(41));
    for (int i = 0; i < 60; ++i)
        unit.SetRegister(i, static_cast<uint16_t>(1000 + i));
    UseComPorts({ &unit });
    FakeSettings settings(*stores[0], 900, 120);
    FakeDevice device(0, settings);
    Scope scope(*this);
    Manager().StartSearch(0, 1, [](TSerialThread*, int, bool) {});
    Connect(device);
    // A COM master has no name of its own: the unit is named by its port.
    EXPECT_EQ(settings.Prefixes(), std::vector<std::string> { "COM0" });

    ASSERT_TRUE(PumpUntil([&] { return window.totalSteps.load() == 1020; }));
    EXPECT_TRUE(stores[0]->IsTransferComplete());
    const win::DWORD worker = Manager().FindThread(0)->ThreadID();
    EXPECT_EQ(settings.collectThread.load(), worker);
    EXPECT_EQ(window.offUiThread.load(), 0);
    const auto log = window.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "init");
    EXPECT_EQ(std::count(log.begin(), log.end(), "init"), 1);
    const auto events = window.Events();
    ASSERT_EQ(events.size(), 5u); // 800 + 100 coils, then 50 + 50 + 20 registers
    EXPECT_EQ(events[0].text, "Reading Coils 1 to 800\n");
    EXPECT_EQ(events[1].text, "Reading Coils 801 to 900\n");
    EXPECT_EQ(events[4].text, "Reading Holding Registers 101 to 120\n");
    for (const auto& e : events)
        EXPECT_FALSE(e.failed);
    std::array<uint16_t, 3> values {};
    stores[0]->GetHoldingRegisters(1, values);
    EXPECT_EQ(values, (std::array<uint16_t, 3> { 1000, 1001, 1002 }));
    EXPECT_TRUE(window.Failures().empty());

    // A shown group queues its settings' reads: one each turn, each reported on the window's thread.
    settings.QueueReads(3);
    ASSERT_TRUE(PumpUntil([&] { return settings.processed.load() == 3 && settings.reports.load() == 3; }));
    EXPECT_EQ(settings.pollThread.load(), worker);
    EXPECT_EQ(settings.slave.load(), 1);
    EXPECT_EQ(settings.offUiThread.load(), 0);

    // The window's closing flag silences the refresh.
    window.closing = true;
    settings.QueueReads(1);
    ASSERT_TRUE(PumpUntil([&] { return settings.processed.load() == 4; }));
    const int polls = settings.polls.load();
    stores[0]->NotifyWork();
    ASSERT_TRUE(PumpUntil([&] { return settings.polls.load() > polls; }));
    EXPECT_EQ(settings.reports.load(), 3);
    EXPECT_TRUE(settings.statusPending.load());

    Manager().ShowFirstDevice();
    EXPECT_EQ(settings.firstGroupShown.load(), 1);
}

// With a clear-counters request and a read both waiting, the turn sends the command first and
// reads only in the turns after it.
TEST_F(SerialLinkTest, ClearCountersGoOutFirstInTheirTurn)
{
    UnitSimulator unit(UnitOfType(41));
    UseComPorts({ &unit });
    FakeSettings settings(*stores[0], 10, 10);
    FakeDevice device(0, settings);
    Scope scope(*this);
    Manager().StartSearch(0, 1, [](TSerialThread*, int, bool) {});
    Connect(device);
    ASSERT_TRUE(PumpUntil([&] { return stores[0]->IsTransferComplete(); }));

    // Hold the worker inside a poll while both wait.
    std::mutex m;
    std::condition_variable cv;
    bool inPoll = false;
    bool release = false;
    settings.SetOnPoll([&] {
        std::unique_lock lock(m);
        inPoll = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    settings.QueueReads(1);
    // Serving the window meanwhile: the worker may be in a refresh that needs it.
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard lock(m);
        return inPoll;
    }));
    stores[0]->RequestClearCounters();
    stores[0]->StartRead();
    unit.ClearRequests();
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(PumpUntil([&] { return stores[0]->IsTransferComplete() && unit.RequestCount() == 3; }));
    settings.SetOnPoll(nullptr);
    const auto requests = unit.Requests();
    EXPECT_EQ(requests[0].function, 6);
    EXPECT_EQ(requests[0].address, TRegisterDataStore::kClearCountersRegister - 1);
    EXPECT_EQ(requests[0].quantity, TRegisterDataStore::kClearCountersValue);
    EXPECT_EQ(requests[1].function, 1);
    EXPECT_EQ(requests[2].function, 3);
    EXPECT_FALSE(stores[0]->SendClearCounters()); // nothing left requested
}

// Port 0's unit stops answering in the middle of its first read. The failure path runs on port 0's
// worker, without the list's lock, and reopens port 0 (not port 1, which was opened last), while
// port 1 keeps reading undisturbed; once the unit answers again the port reads again.
TEST_F(SerialLinkTest, AUnitThatStopsAnsweringIsReopenedWhileAnotherPortKeepsReading)
{
    UnitSimulator failing(UnitOfType(41));
    PacingRelay line(57600);
    UnitSimulator steady(line.EndB(), UnitOfType(42));
    registry.SetConnectionType(1);
    registry.MapCom(0, failing.DevicePath());
    registry.MapCom(1, line.EndA());
    FakeSettings settings0(*stores[0], 800, 1000);
    FakeSettings settings1(*stores[1], 800, 1000);
    FakeDevice device0(0, settings0);
    FakeDevice device1(1, settings1);
    Scope scope(*this);
    Manager().StartSearch(0, 1, [](TSerialThread*, int, bool) {});
    Manager().StartSearch(1, 1, [](TSerialThread*, int, bool) {});
    ASSERT_EQ(Manager().LastOpened(), Manager().FindThread(1));

    // The fourth request of the read and everything after it go unanswered.
    failing.ClearRequests();
    failing.SetFaultFrom(3, Fault(Fault::Kind::Silence));
    const size_t steadyBefore = steady.RequestCount();
    std::atomic<size_t> steadyDuringFailure { 0 };
    window.attempts = 5;
    window.SetBeforeAttempt([&](int attempt) {
        if (attempt == 1) {
            // The unit still refuses: this attempt fails.
            failing.ClearFaults();
            failing.SetFault(Fault(Fault::Kind::Exception, 4));
            return;
        }
        // Port 1 goes on reading meanwhile (its first read, or a re-read as the timer would start).
        if (stores[1]->IsTransferComplete())
            stores[1]->StartRead();
        const size_t start = steady.RequestCount();
        steady.WaitForRequests(start + 3, std::chrono::seconds(30));
        steadyDuringFailure = steady.RequestCount() - start;
        failing.ClearFaults(); // answers again
    });
    Connect(device0);
    Connect(device1);

    ASSERT_TRUE(PumpUntil([&] { return window.reopened.load() == 1; }));
    EXPECT_EQ(window.failureThread.load(), Manager().FindThread(0)->ThreadID());
    EXPECT_GE(steadyDuringFailure.load(), 3u);
    ASSERT_EQ(window.Failures().size(), 1u);
    EXPECT_EQ(window.Failures()[0], "Reading Holding Registers 101 to 150Failed");
    EXPECT_TRUE(window.connected.load());
    // Port 0 was asked for its device type again; port 1 only at its search.
    EXPECT_EQ(Count(failing, 3, TSerialThread::kDeviceTypeRegister - 1), 2u);
    EXPECT_EQ(Count(steady, 3, TSerialThread::kDeviceTypeRegister - 1), 1u);

    // Port 1's read was never disturbed.
    ASSERT_TRUE(PumpUntil([&] { return stores[1]->IsTransferComplete(); }));
    EXPECT_FALSE(stores[1]->HasFailed());
    EXPECT_GT(steady.RequestCount(), steadyBefore);
    for (const auto& r : steady.Requests())
        EXPECT_TRUE(r.crcOk);

    // The failed report reached the window on its thread; the re-read timer (emulated) reads port 0.
    bool failedShown = false;
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& e : window.Events())
            failedShown |= e.failed;
        return failedShown;
    }));
    EXPECT_EQ(window.offUiThread.load(), 0);
    EXPECT_TRUE(stores[0]->HasFailed());
    stores[0]->StartRead();
    ASSERT_TRUE(PumpUntil([&] { return stores[0]->IsTransferComplete(); }));
    EXPECT_FALSE(stores[0]->HasFailed());
}

// When every reopen attempt failed the port's line stays closed; the next search opens it again.
TEST_F(SerialLinkTest, ASearchOpensAgainALineLeftClosedByFailedReopens)
{
    UnitSimulator unit(UnitOfType(41));
    UseComPorts({ &unit });
    FakeSettings settings(*stores[0], 10, 10);
    FakeDevice device(0, settings);
    Scope scope(*this);
    Manager().StartSearch(0, 1, [](TSerialThread*, int, bool) {});
    unit.SetFault(Fault(Fault::Kind::Exception, 4));
    window.attempts = 2;
    Connect(device);
    ASSERT_TRUE(PumpUntil([&] { return !window.connected.load(); }));
    EXPECT_EQ(window.reopened.load(), 0);
    EXPECT_FALSE(Manager().FindThread(0)->IsLinked());
    EXPECT_FALSE(stores[0]->HasProtocol());

    unit.ClearFaults();
    Found found;
    Manager().StartSearch(0, 1, Recorder(found));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.deviceType, 41);
    EXPECT_TRUE(Manager().FindThread(0)->IsLinked());
    EXPECT_TRUE(stores[0]->HasProtocol());
}

// Three workers are stopped together, one of them waiting out a reply time-out: the manager
// returns, every store has let go of its master, and no request was cut off half-way.
TEST_F(SerialLinkTest, DestroyAllStopsThreeWorkersOneInsideATimeOut)
{
    std::array<std::unique_ptr<UnitSimulator>, 3> units;
    std::vector<UnitSimulator*> raw;
    for (auto& u : units) {
        u = std::make_unique<UnitSimulator>(UnitOfType(41));
        raw.push_back(u.get());
    }
    UseComPorts(raw);
    std::vector<std::unique_ptr<FakeSettings>> settings;
    std::vector<std::unique_ptr<FakeDevice>> devices;
    Scope scope(*this);
    for (int port = 0; port < 3; ++port) {
        settings.push_back(std::make_unique<FakeSettings>(*stores[port], 100, 200));
        devices.push_back(std::make_unique<FakeDevice>(port, *settings.back()));
        Manager().StartSearch(port, 1, [](TSerialThread*, int, bool) {});
        Connect(*devices.back());
    }
    ASSERT_TRUE(PumpUntil([&] {
        return stores[0]->IsTransferComplete() && stores[1]->IsTransferComplete()
            && stores[2]->IsTransferComplete();
    }));
    // Port 0 polls without end, port 1 re-reads, port 2's unit falls silent in its re-read.
    settings[0]->QueueReads(1 << 30);
    ASSERT_TRUE(PumpUntil([&] { return settings[0]->processed.load() > 0; }));
    units[2]->ClearRequests();
    units[2]->SetFault(Fault(Fault::Kind::Silence));
    stores[1]->StartRead();
    stores[2]->StartRead();
    // Waits serving the window, as the workers' refreshes need it.
    ASSERT_TRUE(PumpUntil([&] { return units[2]->RequestCount() >= 1; }));

    Manager().DestroyAll();
    for (int port = 0; port < 3; ++port) {
        EXPECT_FALSE(Manager().HasThread(port));
        EXPECT_FALSE(stores[port]->HasProtocol());
        for (const auto& r : units[port]->Requests())
            EXPECT_TRUE(r.crcOk);
    }
    EXPECT_FALSE(stores[2]->IsTransferComplete());
}

// A fault that repeats in every turn reaches the window once, on its thread, and stops neither the
// worker nor the port's reads.
TEST_F(SerialLinkTest, ARepeatingFaultIsReportedOnce)
{
    UnitSimulator unit(UnitOfType(41));
    UseComPorts({ &unit });
    FakeSettings settings(*stores[0], 5, 5);
    FakeDevice device(0, settings);
    Scope scope(*this);
    Manager().StartSearch(0, 1, [](TSerialThread*, int, bool) {});
    Connect(device);
    ASSERT_TRUE(PumpUntil([&] { return stores[0]->IsTransferComplete(); }));

    settings.SetOnPoll([] { throw std::out_of_range("vector"); });
    for (int turn = 0; turn < 5; ++turn) {
        const int polls = settings.polls.load();
        stores[0]->NotifyWork();
        ASSERT_TRUE(PumpUntil([&] { return settings.polls.load() > polls; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return !window.Faults().empty(); }));
    // A re-read is not held up by the poll that raises before it in every turn.
    const int reads = window.readAgainPosts.load();
    stores[0]->StartRead();
    ASSERT_TRUE(PumpUntil([&] { return window.readAgainPosts.load() > reads; }));
    EXPECT_TRUE(stores[0]->IsTransferComplete());
    settings.SetOnPoll(nullptr);
    settings.QueueReads(1);
    ASSERT_TRUE(PumpUntil([&] { return settings.processed.load() == 1; }));
    EXPECT_EQ(window.Faults(), std::vector<std::string> { "0: vector" });
    EXPECT_EQ(window.offUiThread.load(), 0);
}

// Devices come and go: a port's worker stays while one of its devices is listed.
TEST_F(SerialLinkTest, RemovingThePortsLastDeviceStopsItsWorker)
{
    UnitSimulator unit(UnitOfType(41));
    UseComPorts({ &unit });
    FakeSettings settingsA(*stores[0], 5, 5);
    FakeSettings settingsB(*stores[0], 5, 5);
    FakeDevice a(0, settingsA);
    FakeDevice b(0, settingsB);
    Scope scope(*this);
    Manager().StartSearch(0, 1, [](TSerialThread*, int, bool) {});
    stores[0]->SetProgressHandler([](rtl::TObject*, const std::string&, bool, int) {});
    Manager().AddDevice(a);
    Manager().AddDevice(b);
    stores[0]->Reset();
    ASSERT_TRUE(PumpUntil([&] { return stores[0]->IsTransferComplete(); }));
    EXPECT_EQ(settingsA.collects.load(), 1);
    EXPECT_EQ(settingsB.collects.load(), 1);
    EXPECT_EQ(settingsA.Prefixes().size(), 2u); // the port's first device gets the name each time
    EXPECT_TRUE(settingsB.Prefixes().empty());

    Manager().RemoveDevice(b);
    EXPECT_TRUE(Manager().HasThread(0));
    Manager().RemoveDevice(b); // not listed any more: nothing changes
    EXPECT_TRUE(Manager().HasThread(0));
    Manager().RemoveDevice(a);
    EXPECT_FALSE(Manager().HasThread(0));
    EXPECT_FALSE(stores[0]->HasProtocol());
    EXPECT_EQ(Manager().DeviceList().Count(), 0);
}

} // namespace
