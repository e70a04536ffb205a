// The progress bar and the file commands around the reads, as the user meets them: a setting's
// status text that comes while a unit is still being read shows the progress, and the end of that
// read takes it off again although no text follows (the order in which a setting read that the
// re-read's redisplay queued can reach the window: the worker takes it before the re-read starts,
// and the window hears of it once the read is running); with one unit or three, and each time the
// unit is connected again around the 30-s re-read.

#include "tests/app/AppFixture.h"

#include "bars/dxBarButton.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/Timer.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Setting.h"
#include "settings/Settings.h"

#include <chrono>
#include <string>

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
    // closes the file commands; the read's end, with no text after it, ends both.
    void TextDuringTheRereadThenItsEnd(int slowPort, const std::string& what)
    {
        StartRereadSlowOn(slowPort);
        ReportSettingRead(0, "Control Mode");
        ASSERT_EQ(main->Store(slowPort)->GetState(), devicelink::StoreState::Read)
            << what << ": the read outlasts the text";
        EXPECT_TRUE(main->ProgressBar1->Visible()) << what;
        EXPECT_EQ(main->lbProgress->Caption(), "Reading setting Control Mode...") << what;
        EXPECT_FALSE(main->tbSaveSettings->Enabled()) << what;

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
    };
    for (const Case c : { Case { 1, 0 }, Case { 3, 2 } }) {
        const std::string what = std::to_string(c.units) + " units";
        Connect(c.units);
        ASSERT_TRUE(ProgressEnds()) << what << ": after the first read";
        TextDuringTheRereadThenItsEnd(c.slowPort, what);
        // The next re-read, with no text at all, leaves it so.
        Advance(30000);
        ASSERT_TRUE(ReadAgainArmed()) << what;
        EXPECT_FALSE(main->ProgressBar1->Visible()) << what;
        EXPECT_TRUE(FileCommandsEnabled()) << what;
    }
}

// Connect, Yes, and one unit again, at moments around the re-read: before it, as it starts and
// while it runs, with a setting's text during the running read. Each new connection's first read
// shows its progress and ends it, and so does a text during the new connection's own re-read.
TEST_F(ProgressTest, ConnectingAgainAroundTheRereadLeavesNoProgressOnceTheReadsEnd)
{
    Connect(1);
    for (const int offset : { -100, -1, 0, 100, 1000 }) {
        const std::string what = "connected again " + std::to_string(offset) + " ms from the re-read";
        ASSERT_TRUE(main->ReadAgainTimer->Enabled()) << what;
        if (offset < 0) {
            Advance(static_cast<unsigned>(30000 + offset));
        } else {
            StartRereadSlowOn(0);
            Advance(static_cast<unsigned>(offset));
            ReportSettingRead(0, "Control Mode");
        }
        PressConnect(1);
        EXPECT_EQ(main->lbConnectStatus->Caption(), "Connected to " + main->CurrentDevice()->GetName() + ".")
            << what;
        ASSERT_TRUE(ReadEnds()) << what;
        Advance(100);
        ASSERT_TRUE(ProgressEnds()) << what << ": after the first read";
        ASSERT_TRUE(ReadAgainArmed()) << what;

        TextDuringTheRereadThenItsEnd(0, what);
    }
}

} // namespace
} // namespace apptest
