// The progress bar and the file commands around the reads, as the user meets them: a setting's
// status text that comes while a unit is still being read shows the progress, and the end of that
// read takes it off again although no text follows (the order in which a setting read that the
// re-read's redisplay queued can reach the window: the worker takes it before the re-read starts,
// and the window hears of it once the read is running); with one unit or three, when the read
// ends in a unit that stopped answering, and each time the unit is connected again around the
// 30-s re-read. A re-read that falls due as a unit is given up, or while its port's reopen
// attempts run, reads nothing.

#include "tests/app/AppFixture.h"

#include "bars/dxBarButton.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/base/Clock.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/Timer.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Setting.h"
#include "settings/Settings.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace apptest {
namespace {

using namespace std::chrono_literals;
using testsupport::Fault;

class ProgressTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnits(3);
        CreateMain();
        main->Show();
        // The disconnect question.
        answer = vcl::mrYes;
    }

    // Connects the units (taking off those connected before) and waits for the first group and
    // the re-read armed after it.
    void Connect(int n)
    {
        PressConnect(n);
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        ASSERT_TRUE(settings::TGroup::CurrentGroup());
        ASSERT_TRUE(ReadAgainArmed());
    }

    bool FileCommandsEnabled() const
    {
        return main->tbLoadSettings->Enabled() && main->tbSaveSettings->Enabled()
            && main->tbRestoreDefault->Enabled();
    }

    // Nothing of the progress on show and the file commands back. Waited for: a read's end
    // reaches the window by a post.
    bool ProgressEnds()
    {
        return PumpUntil(
            [this] {
                return !main->ProgressBar1->Visible() && !main->lbProgress->Visible()
                    && FileCommandsEnabled();
            },
            10s);
    }

    // The 30-s re-read starts, with the unit on `slowPort` answering its first request late, so
    // that its read outlasts what the test does meanwhile.
    void StartRereadSlowOn(int slowPort)
    {
        ASSERT_TRUE(main->ReadAgainTimer->Enabled());
        units[static_cast<size_t>(slowPort)]->InjectFault(Fault(Fault::Kind::Delay, 600));
        Advance(30000);
        ASSERT_EQ(main->Store(slowPort)->GetState(), devicelink::StoreState::Read);
    }

    // What a unit's settings report once the worker has read a setting for the page.
    void ReportSettingRead(int port, const std::string& name)
    {
        settings::TSettings& unit = main->UnitDevice(port)->GetSettings();
        settings::TSetting& setting = unit.FindSettingByName(name);
        unit.GetStatusEvent()(&setting, "Reading setting " + name + "...", false, 1);
    }

    // A setting's text while the unit on `slowPort` is still being read shows the progress and
    // closes the file commands.
    void TextDuringTheReread(int slowPort, const std::string& what)
    {
        StartRereadSlowOn(slowPort);
        ReportSettingRead(0, "Control Mode");
        ASSERT_EQ(main->Store(slowPort)->GetState(), devicelink::StoreState::Read)
            << what << ": the read outlasts the text";
        EXPECT_TRUE(main->ProgressBar1->Visible()) << what;
        EXPECT_EQ(main->lbProgress->Caption(), "Reading setting Control Mode...") << what;
        EXPECT_FALSE(main->tbSaveSettings->Enabled()) << what;
    }

    // Such a text, and the read's end, with no text after it, ends both.
    void TextDuringTheRereadThenItsEnd(int slowPort, const std::string& what)
    {
        ASSERT_NO_FATAL_FAILURE(TextDuringTheReread(slowPort, what));
        EXPECT_TRUE(ProgressEnds()) << what << ": " << main->lbProgress->Caption();
        EXPECT_TRUE(main->Store(slowPort)->IsTransferComplete()) << what;
        EXPECT_TRUE(main->ReadAgainTimer->Enabled()) << what;
    }
};

TEST_F(ProgressTest, TheEndOfAReadEndsTheProgressThatAStatusTextShowedDuringIt)
{
    struct Case {
        int units;
        int slowPort; // the unit still being read when unit 0's setting reports
        bool stops; // that unit then stops answering: the failure path ends the read
    };
    for (const Case c : { Case { 1, 0, false }, Case { 3, 2, false }, Case { 3, 2, true } }) {
        const std::string what = std::to_string(c.units) + " units" + (c.stops ? ", one stops answering" : "");
        Connect(c.units);
        ASSERT_TRUE(ProgressEnds()) << what << ": after the first read";
        if (c.stops) {
            ASSERT_NO_FATAL_FAILURE(TextDuringTheReread(c.slowPort, what));
            units[static_cast<size_t>(c.slowPort)]->SetFault(Fault(Fault::Kind::Exception, 4));
            // The unit is tried again once a second before it counts as gone.
            ASSERT_TRUE(PumpUntil([this] {
                Advance(500);
                return main->lbConnectStatus->Caption() == "Disconnected.";
            })) << what;
            EXPECT_TRUE(main->Store(c.slowPort)->HasFailed()) << what;
            EXPECT_FALSE(main->ProgressBar1->Visible()) << what;
            EXPECT_FALSE(main->lbProgress->Visible()) << what << ": " << main->lbProgress->Caption();
            EXPECT_FALSE(main->tbSaveSettings->Enabled()) << what << ": no unit is connected";
            EXPECT_FALSE(main->ReadAgainTimer->Enabled()) << what;
            units[static_cast<size_t>(c.slowPort)]->ClearFaults();
            continue;
        }
        TextDuringTheRereadThenItsEnd(c.slowPort, what);
        // The next re-read, with no text at all, leaves it so.
        Advance(30000);
        ASSERT_TRUE(ReadAgainArmed()) << what;
        EXPECT_FALSE(main->ProgressBar1->Visible()) << what;
        EXPECT_TRUE(FileCommandsEnabled()) << what;
    }
}

// The re-read's timer handler looks at the units' reads just after the port's worker has given up
// on a unit that stopped answering, and before the window hears of it: the handler began while the
// last attempt was on the line, and redisplaying the page held it until then. Nothing is read
// again, the failure stays recorded, and the unit is reported once.
TEST_F(ProgressTest, AReReadDueAsAUnitIsGivenUpReadsNothing)
{
    constexpr int kGone = 2;
    Connect(3);
    ASSERT_TRUE(ProgressEnds()) << "after the first read";
    // From its first run on, the unit answers every request with an exception: its worker tries
    // to reopen it once a second of the virtual clock, which stands still until the test moves it.
    units[kGone]->SetFault(Fault(Fault::Kind::Exception, 4));
    Advance(30000);
    ASSERT_TRUE(PumpUntil([this] {
        return main->Store(0)->IsTransferComplete() && main->Store(1)->IsTransferComplete()
            && main->ReadAgainTimer->Enabled();
    })) << "the units that answer end their reads and arm the next re-read";
    ASSERT_EQ(main->Store(kGone)->GetState(), devicelink::StoreState::Read);

    // The attempts run out while the window handles nothing.
    const auto guard = std::chrono::steady_clock::now() + 30s;
    while (main->IsConnected() || main->Store(kGone)->GetState() != devicelink::StoreState::Idle) {
        ASSERT_LT(std::chrono::steady_clock::now(), guard) << "the unit was never given up";
        win::AdvanceClock(500);
        std::this_thread::sleep_for(2ms);
    }
    std::vector<size_t> heard;
    for (const auto& unit : units)
        heard.push_back(unit->RequestCount());
    main->ReadAgainTimerTimer(main->ReadAgainTimer);

    Advance(100);
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
    for (int port = 0; port < 3; ++port)
        EXPECT_EQ(main->Store(port)->GetState(), devicelink::StoreState::Idle) << "unit " << port;
    EXPECT_TRUE(main->Store(kGone)->HasFailed());
    EXPECT_FALSE(main->ProgressBar1->Visible());
    EXPECT_FALSE(main->lbProgress->Visible()) << main->lbProgress->Caption();
    EXPECT_FALSE(main->ReadAgainTimer->Enabled());
    Advance(15000);
    for (size_t port = 0; port < units.size(); ++port)
        EXPECT_FALSE(units[port]->WaitForRequests(heard[port] + 1, 100ms)) << "unit " << port;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Reading coils1 to 1Failed")) << messages[0];
}

// A unit stops answering at the first run of its first read, after the other two have ended
// theirs: its worker tries to reopen the port, once a second, and the 30-s re-read falls due while
// it does. No unit is read while the attempts run (a read started then would take the failing
// unit's store from its failure, and read the unit again once the attempts end). Given up, the
// unit is reported once and nothing is read again; back at a later attempt, the failed range
// shows until the next re-read reads every unit again.
TEST_F(ProgressTest, NoReadStartsWhileAPortsReopenAttemptsRun)
{
    constexpr size_t kFailing = 2;
    testsupport::UnitSimulator& failing = *units[kFailing];
    // The attempts: each asks the unit for its device type again (the search asked once before).
    auto attempts = [&failing] {
        size_t n = 0;
        for (const auto& r : failing.Requests())
            n += r.function == 3 && r.address == 27 && r.quantity == 1;
        return n - std::min<size_t>(n, 1);
    };
    auto readRequests = [](const testsupport::UnitSimulator& unit) {
        size_t n = 0;
        for (const auto& r : unit.Requests())
            n += !(r.function == 3 && r.address == 27 && r.quantity == 1);
        return n;
    };
    struct Case {
        const char* what;
        size_t backAt; // the attempt at which the unit answers again; 0: never
    };
    for (const Case c : { Case { "the unit stays silent", 0 }, Case { "the unit answers again at the 4th attempt", 4 } }) {
        const std::string what = c.what;
        for (const auto& unit : units) {
            unit->ClearFaults();
            unit->ClearRequests();
        }
        // After the search, every request meets an exception.
        failing.SetFaultFrom(1, Fault(Fault::Kind::Exception, 4));
        messages.clear();
        PressConnect(3);
        ASSERT_TRUE(PumpUntil([&] {
            return main->Store(0)->IsTransferComplete() && main->Store(1)->IsTransferComplete()
                && main->ReadAgainTimer->Enabled() && attempts() >= 1;
        })) << what << ": the other units end their first reads, the failing one's attempts begin";
        std::vector<size_t> heard;
        for (const auto& unit : units)
            heard.push_back(readRequests(*unit));

        // The re-read falls due (the clock moves, and one more attempt with it), and the attempts
        // go on, a second apart.
        Advance(30000);
        for (size_t attempt = 2; attempt <= 10 && attempt != c.backAt; ++attempt) {
            ASSERT_TRUE(PumpUntil([&] { return attempts() >= attempt; }, 10s)) << what << ": attempt " << attempt;
            if (attempt + 1 == c.backAt)
                failing.ClearFaults();
            Advance(1000);
        }
        if (c.backAt == 0) {
            ASSERT_TRUE(PumpUntil([&] { return main->lbConnectStatus->Caption() == "Disconnected."; })) << what;
            Advance(100);
            // Time for the attempts of a read started behind the report, and for its report.
            for (int second = 0; second < 15; ++second) {
                PumpUntil([] { return false; } /* the workers' turn */, 20ms);
                Advance(1000);
            }
            EXPECT_EQ(attempts(), 10u) << what;
            ASSERT_EQ(messages.size(), 1u) << what;
            EXPECT_TRUE(messages[0].starts_with("Reading ")) << messages[0];
            EXPECT_TRUE(messages[0].ends_with("Failed\nTavrinox is not communicating, please check connection and re-connect."))
                << messages[0];
            EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.") << what;
            EXPECT_FALSE(main->ProgressBar1->Visible()) << what;
            EXPECT_FALSE(main->lbProgress->Visible()) << what << ": " << main->lbProgress->Caption();
            EXPECT_FALSE(main->ReadAgainTimer->Enabled()) << what;
            for (size_t port = 0; port < units.size(); ++port) {
                EXPECT_EQ(main->Store(static_cast<int>(port))->GetState(), devicelink::StoreState::Idle)
                    << what << ", unit " << port;
                EXPECT_EQ(readRequests(*units[port]), heard[port]) << what << ", unit " << port << " was read";
            }
            EXPECT_TRUE(main->Store(kFailing)->HasFailed()) << what;
            continue;
        }

        // Reopened: the window says what the read did not get, and the re-read follows.
        ASSERT_TRUE(PumpUntil([&] {
            return main->lbProgress->Visible() && main->lbProgress->Caption().ends_with("Failed")
                && main->ReadAgainTimer->Enabled();
        })) << what << ": " << main->lbProgress->Caption();
        EXPECT_EQ(attempts(), c.backAt) << what;
        for (size_t port = 0; port < units.size(); ++port)
            EXPECT_EQ(readRequests(*units[port]), heard[port]) << what << ", unit " << port << " was read during the attempts";
        EXPECT_TRUE(messages.empty()) << messages.front();
        Advance(30000);
        ASSERT_TRUE(PumpUntil([&] {
            for (int port = 0; port < 3; ++port)
                if (!main->Store(port)->IsTransferComplete() || main->Store(port)->HasFailed())
                    return false;
            return main->ReadAgainTimer->Enabled() && !main->lbProgress->Visible();
        })) << what << ": " << main->lbProgress->Caption();
        for (size_t port = 0; port < units.size(); ++port)
            EXPECT_GT(readRequests(*units[port]), heard[port]) << what << ", unit " << port << " was not read again";
        EXPECT_EQ(main->lbConnectStatus->Caption(), "Connected to " + main->CurrentDevice()->GetName() + ".");
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// Connect, Yes, and one unit again around the re-read: before it has started, while it runs with
// a setting's text on show, and once it has ended after such a text. As the user presses Connect,
// the unit's store and the re-read timer show which of these it is, and the progress is on show
// only while the read runs. Each new connection's first read shows its progress and ends it, and
// so does a text during the new connection's own re-read.
TEST_F(ProgressTest, ConnectingAgainAroundTheRereadLeavesNoProgressOnceTheReadsEnd)
{
    enum class Moment { Before, During, After };
    struct Case {
        const char* what;
        Moment moment;
        devicelink::StoreState state; // the unit's store when the user presses Connect
        bool rereadDue; // the re-read armed (before it, or again after it)
        bool progress; // the progress on show
    };
    const Case cases[] = {
        { "connected again 1 ms before the re-read", Moment::Before, devicelink::StoreState::Idle, true, false },
        { "connected again while the re-read runs", Moment::During, devicelink::StoreState::Read, false, true },
        { "connected again after the re-read", Moment::After, devicelink::StoreState::Idle, true, false },
    };
    Connect(1);
    for (const Case& c : cases) {
        const std::string what = c.what;
        ASSERT_TRUE(main->ReadAgainTimer->Enabled()) << what;
        switch (c.moment) {
        case Moment::Before:
            // A read's end arms the re-read at the moment it reaches the window; nothing moves the
            // clock on after this one's.
            ASSERT_NO_FATAL_FAILURE(Reread());
            Advance(29999);
            break;
        case Moment::During:
            ASSERT_NO_FATAL_FAILURE(TextDuringTheReread(0, what));
            break;
        case Moment::After:
            ASSERT_NO_FATAL_FAILURE(TextDuringTheRereadThenItsEnd(0, what));
            break;
        }
        ASSERT_EQ(main->Store(0)->GetState(), c.state) << what;
        ASSERT_EQ(main->Store(0)->IsTransferComplete(), c.state == devicelink::StoreState::Idle) << what;
        ASSERT_EQ(main->ReadAgainTimer->Enabled(), c.rereadDue) << what;
        EXPECT_EQ(main->ProgressBar1->Visible(), c.progress) << what;
        EXPECT_EQ(FileCommandsEnabled(), !c.progress) << what;

        PressConnect(1);
        EXPECT_EQ(main->lbConnectStatus->Caption(), "Connected to " + main->CurrentDevice()->GetName() + ".")
            << what;
        ASSERT_TRUE(ReadEnds()) << what;
        Advance(100);
        ASSERT_TRUE(ProgressEnds()) << what << ": after the first read";
        ASSERT_TRUE(ReadAgainArmed()) << what;

        TextDuringTheRereadThenItsEnd(0, what + ", then a text during the new connection's re-read");
    }
}

} // namespace
} // namespace apptest
