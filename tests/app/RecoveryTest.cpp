// The read cycle after connecting, on the virtual clock: the re-read every 30 seconds, a unit
// that stops answering (ten reopen attempts a second apart, then the report) and one that
// answers again within the attempts.

#include "tests/app/AppFixture.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/Timer.h"
#include "settings/Device.h"
#include "settings/SettingInt.h"
#include "settings/Settings.h"
#include "skin/SUIEdit.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace apptest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNotCommunicating
    = "\nTavrinox is not communicating, please check connection and re-connect.";

class RecoveryTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        unit = &AddUnit(0, "AV400.map");
        CreateMain();
        PressConnect(1);
        ASSERT_TRUE(ReadEnds());
        Advance(100); // the first group is shown
        ASSERT_TRUE(main->ReadAgainTimer->Enabled());
        ASSERT_EQ(main->ReadAgainTimer->Interval(), 30000u);
        status = main->lbConnectStatus->Caption();
        ASSERT_EQ(status, "Connected to Tavrinox AV400.");
    }

    // The text the Unit page shows for a setting of the integer kind.
    std::string Shown(const char* name)
    {
        auto& setting = dynamic_cast<settings::TSettingInt&>(
            main->CurrentDevice()->GetSettings().FindSettingByName(name));
        return setting.GetEdit() ? setting.GetEdit()->Text() : "(no edit)";
    }
    // The reopen attempts so far: each one asks the unit for its device type again.
    size_t Attempts() const
    {
        size_t n = 0;
        for (const auto& r : unit->Requests())
            n += r.function == 3 && r.address == 27 && r.quantity == 1;
        return n;
    }
    bool AttemptsReach(size_t n)
    {
        const bool reached = PumpUntil([&] { return Attempts() >= n; }, 5s);
        if (!reached)
            for (const auto& r : unit->Requests())
                std::fprintf(stderr, "req f%d a%d q%d\n", r.function, r.address, r.quantity);
        return reached;
    }
    // Nothing more reaches the unit for a while of real time: a worker that waits on the virtual
    // clock stays waiting.
    bool StaysQuiet()
    {
        const size_t before = unit->RequestCount();
        const bool quiet = !unit->WaitForRequests(before + 1, 60ms);
        if (!quiet)
            for (const auto& r : unit->Requests())
                std::fprintf(stderr, "req f%d a%d q%d\n", r.function, r.address, r.quantity);
        return quiet;
    }
    // Starts the next re-read and lets its failing run reach the unit.
    void ReReadIntoFault()
    {
        unit->ClearRequests();
        unit->SetFault(testsupport::Fault(testsupport::Fault::Kind::Exception, 4));
        Advance(30000);
    }

    testsupport::UnitSimulator* unit = nullptr;
    std::string status;
};

TEST_F(RecoveryTest, EveryThirtySecondsTheUnitIsReadAgainAndTheShownPageTakesItsNewValues)
{
    EXPECT_EQ(Shown("Duct Pressure Setpoint"), "50 Pa");
    unit->SetRegister(4, 75);
    unit->ClearRequests();
    // The timer was armed when the read ended, before the 100 ms to the first group.
    Advance(29800);
    EXPECT_TRUE(StaysQuiet()) << "read again before 30 s";
    Advance(100);
    ASSERT_TRUE(unit->WaitForRequests(1, 5s)) << "no read after 30 s";
    // The read's end arms the next one and shows what the read brought, at once.
    ASSERT_TRUE(PumpUntil([&] { return main->ReadAgainTimer->Enabled(); }));
    EXPECT_EQ(Shown("Duct Pressure Setpoint"), "75 Pa");
    EXPECT_EQ(main->lbConnectStatus->Caption(), status);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(RecoveryTest, AUnitThatStopsAnsweringIsTriedTenTimesASecondApartThenReportedAsNotCommunicating)
{
    ReReadIntoFault();
    // The first attempt follows the failed run at once; each further one a second later.
    for (size_t attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(AttemptsReach(attempt)) << attempt;
        EXPECT_TRUE(StaysQuiet()) << "attempt " << attempt + 1 << " came early";
        EXPECT_EQ(main->lbConnectStatus->Caption(), status) << attempt;
        Advance(999);
        EXPECT_TRUE(StaysQuiet()) << "attempt " << attempt + 1 << " came before a second";
        Advance(1);
    }
    ASSERT_TRUE(PumpUntil([&] { return main->lbConnectStatus->Caption() == "Disconnected."; }));
    EXPECT_EQ(Attempts(), 10u);
    EXPECT_FALSE(main->ReadAgainTimer->Enabled());
    EXPECT_TRUE(messages.empty()) << "the report comes 100 ms later";
    Advance(100);
    ASSERT_EQ(messages.size(), 1u);
    // The run that failed is the re-read's first: the coils from the first registered one.
    EXPECT_EQ(messages[0], "Reading coils1 to 4Failed" + std::string(kNotCommunicating));
    // No further read is started: the unit hears nothing more.
    Advance(30000);
    EXPECT_TRUE(StaysQuiet());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(RecoveryTest, AUnitThatAnswersAgainWithinTheAttemptsIsReadOnWithoutAReport)
{
    ReReadIntoFault();
    ASSERT_TRUE(AttemptsReach(1));
    Advance(1000);
    ASSERT_TRUE(AttemptsReach(2));
    unit->ClearFaults();
    Advance(1000);
    ASSERT_TRUE(AttemptsReach(3));
    // Reopened: the failed read re-arms the re-read, which now goes through.
    ASSERT_TRUE(PumpUntil([&] { return main->ReadAgainTimer->Enabled(); }));
    unit->SetRegister(4, 60);
    Advance(30000);
    ASSERT_TRUE(PumpUntil([&] {
        return main->Store(0)->IsReadComplete() && !main->Store(0)->HasFailed()
            && main->ReadAgainTimer->Enabled();
    }));
    EXPECT_EQ(Shown("Duct Pressure Setpoint"), "60 Pa");
    // The next re-read goes through as well, with no attempt to reopen.
    Advance(30000);
    ASSERT_TRUE(PumpUntil([&] { return main->ReadAgainTimer->Enabled(); }));
    Advance(15000);
    EXPECT_EQ(Attempts(), 3u);
    EXPECT_EQ(main->lbConnectStatus->Caption(), status);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Unplugged: the line itself is gone, so every attempt fails at once; the report still waits
// out the ten seconds of attempts.
TEST_F(RecoveryTest, AnUnpluggedUnitIsReportedOnlyAfterTheAttemptsTime)
{
    unit->Hangup();
    Advance(30000);
    unsigned waited = 0;
    while (main->lbConnectStatus->Caption() != "Disconnected." && waited < 15000) {
        PumpUntil([] { return false; } /* a short real pause */, 20ms);
        Advance(500);
        waited += 500;
    }
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
    EXPECT_GE(waited, 10000u);
    Advance(100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].ends_with(kNotCommunicating)) << messages[0];
}

// The cable is pulled and another type of unit is plugged in: its registers mean other things, so
// the reopen attempts do not take it for the unit that went; the user hears that the unit is gone
// and connects again.
TEST_F(RecoveryTest, AUnitOfAnotherTypeOnThePortIsNotReadAsTheOneThatWent)
{
    unit->Hangup();
    auto other = testsupport::RegisterMap::LoadFile(TAV_SOURCE_DIR "/tests/support/data/AV400Plus.map");
    units.push_back(std::make_unique<testsupport::UnitSimulator>(std::move(other)));
    registry->MapCom(0, units.back()->DevicePath());
    Advance(30000);
    unsigned waited = 0;
    while (main->lbConnectStatus->Caption() != "Disconnected." && waited < 15000) {
        PumpUntil([] { return false; } /* a short real pause */, 20ms);
        Advance(500);
        waited += 500;
    }
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
    EXPECT_GE(units.back()->RequestCount(), 1u) << "the new unit was never asked for its type";
    for (const auto& r : units.back()->Requests())
        EXPECT_TRUE(r.function == 3 && r.address == 27 && r.quantity == 1)
            << "the new unit was read as the old one: f" << r.function << " a" << r.address << " q"
            << r.quantity;
    Advance(100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].ends_with(kNotCommunicating)) << messages[0];
}

// A unit that stops answering in the middle of the first read: the bar goes, the same attempts
// run on the port's worker while the window keeps serving the user, then the report; connecting
// again, without a question about disconnecting, works once the unit answers.
class FirstReadFailureTest : public AppFixture { };

TEST_F(FirstReadFailureTest, TheFirstReadCutShortIsReportedAndTheUnitCanBeConnectedAgain)
{
    auto& unit = AddUnit(0, "AV400.map");
    CreateMain();
    // After the search and the first two runs of the read.
    unit.SetFaultFrom(3, testsupport::Fault(testsupport::Fault::Kind::Exception, 4));
    PressConnect(1);
    auto attempts = [&] {
        size_t n = 0;
        const auto requests = unit.Requests();
        for (size_t i = 3; i < requests.size(); ++i)
            n += requests[i].function == 3 && requests[i].address == 27 && requests[i].quantity == 1;
        return n;
    };
    for (size_t attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(PumpUntil([&] { return attempts() >= attempt; }, 5s)) << attempt;
        Advance(1000);
    }
    ASSERT_TRUE(PumpUntil([&] { return main->lbConnectStatus->Caption() == "Disconnected."; }, 5s));
    EXPECT_FALSE(main->ProgressBar1->Visible());
    EXPECT_FALSE(main->lbProgress->Visible());
    EXPECT_FALSE(main->ReadCompleteTimer->Enabled());
    Advance(100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Reading")) << messages[0];
    EXPECT_TRUE(messages[0].ends_with(std::string("Failed") + kNotCommunicating)) << messages[0];

    // The window says nothing is connected: Connect asks no question (a user answering No would
    // keep the failed unit) and opens the connect dialog.
    unit.ClearFaults();
    messages.clear();
    answer = vcl::mrNo;
    PressConnect(1);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(ReadEnds());
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Connected to Tavrinox AV400.");
}

// A unit that answers every read covering a few registers with an exception: the read fails at
// that block, the reopen works, and the user sees both: the failed range in the status line and
// "-" for the values the read did not get, until a read goes through again.
TEST_F(FirstReadFailureTest, AReadThatFailsAndIsRecoveredShowsTheFailedRangeAndNoUnreadValue)
{
    auto& unit = AddUnit(0, "faults/AV400-hole.map");
    CreateMain();
    PressConnect(1);
    auto shown = [&](const char* name) {
        auto& setting = dynamic_cast<settings::TSettingInt&>(
            main->CurrentDevice()->GetSettings().FindSettingByName(name));
        return setting.GetEdit() ? setting.GetEdit()->Text() : "(no edit)";
    };
    auto failureShown = [&] {
        const std::string text = main->lbProgress->Caption();
        return main->lbProgress->Visible() && text.starts_with("Reading Holding Registers ")
            && text.ends_with("Failed");
    };
    // The failure, the reopen and then the first group as after any first read.
    ASSERT_TRUE(PumpUntil([&] { return failureShown() && main->ReadCompleteTimer->Enabled(); }))
        << main->lbProgress->Caption();
    EXPECT_FALSE(main->ProgressBar1->Visible());
    Advance(100);
    EXPECT_EQ(shown("Duct Pressure Setpoint"), "50 Pa");
    EXPECT_EQ(shown("Heat Stage Delay"), "120 s");
    for (const char* unread : { "Night Setback", "High Temp Alarm", "Low Temp Alarm", "Minimum Airflow" })
        EXPECT_EQ(shown(unread), "-") << unread;
    EXPECT_TRUE(failureShown());
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Connected to Tavrinox AV400.");
    EXPECT_TRUE(messages.empty()) << messages.front();

    // Every re-read fails the same way and says so again.
    Advance(30000);
    ASSERT_TRUE(PumpUntil([&] { return main->ReadAgainTimer->Enabled(); }));
    PumpUntil([] { return false; }, 50ms);
    EXPECT_TRUE(failureShown());
    EXPECT_EQ(shown("Low Temp Alarm"), "-");

    // The registers are there again: the next read goes through and everything shows.
    unit.SetRegister(50, 0);
    unit.SetRegister(51, 3);
    unit.SetRegister(52, 35);
    Advance(30000);
    ASSERT_TRUE(PumpUntil([&] { return !main->lbProgress->Visible() && shown("Low Temp Alarm") != "-"; }))
        << main->lbProgress->Caption();
    EXPECT_EQ(shown("Night Setback"), "3 °C");
    EXPECT_EQ(shown("Low Temp Alarm"), "8 °C");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace apptest
