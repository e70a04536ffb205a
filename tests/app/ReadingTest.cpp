#include "tests/app/AppFixture.h"

#include "app/Connect.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialManager.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UpDown.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/vcl/ScrollBox.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace apptest {
namespace {

// Three units of different types, so that their item counts differ.
class ReadingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnits(3);
        CreateMain();
        // The disconnect question is answered Yes.
        answer = vcl::mrYes;
    }
};

TEST_F(ReadingTest, TheFirstReadEndsOnlyWhenEveryUnitIsReadWithEveryUnitsOwnItemsCounted)
{
    PressConnect(3);
    ASSERT_EQ(main->UnitCount(), 3);
    ASSERT_TRUE(ReadEnds());
    int items = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(main->Store(i)->IsTransferComplete()) << i;
        items += main->Store(i)->ItemCount();
    }
    // The units differ, so unit 0's count times three would be another figure.
    EXPECT_NE(items, main->Store(0)->ItemCount() * 3);
    EXPECT_EQ(main->ProgressMax(), items);
    EXPECT_EQ(main->ProgressBar1->Max(), items);
    EXPECT_FALSE(main->ProgressBar1->Visible());
    EXPECT_FALSE(main->lbProgress->Visible());
    // The page shown after the read is not covered by a later status text.
    Advance(100);
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(main->lbProgress->Visible()) << main->lbProgress->Caption();
    EXPECT_TRUE(messages.empty());
}

// Every unit has its own selectors, "Q70 1" to "Q70 5": the user must see which unit each one
// belongs to, and no name gets a blank in front.
TEST_F(ReadingTest, EachUnitsSelectorsAndGroupsNameItsPort)
{
    PressConnect(2);
    ASSERT_TRUE(ReadEnds());
    std::vector<std::string> captions;
    for (int i = 0; i < main->sbSettingsGroups->ControlCount(); ++i) {
        auto* button = dynamic_cast<skin::TsuiImageButton*>(main->sbSettingsGroups->Controls(i));
        if (button && button->Visible())
            captions.push_back(button->Caption().substr(0, button->Caption().find_last_not_of(' ') + 1));
    }
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(std::set<std::string>(captions.begin(), captions.end()).size(), captions.size());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "COM0 Q70 1"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "COM1 Q70 5"), captions.end());
    for (int port = 0; port < 2; ++port) {
        settings::TSettings& unit = main->UnitDevice(port)->GetSettings();
        for (int g = 0; g < unit.GetGroupCount(); ++g)
            ASSERT_EQ(unit.GetGroup(g).GetName().rfind("COM" + std::to_string(port) + " ", 0), 0u)
                << unit.GetGroup(g).GetName();
    }
}

TEST_F(ReadingTest, AStatusTextAfterTheReadLeavesThePageWhereTheUserPutIt)
{
    PressConnect(2);
    ASSERT_TRUE(ReadEnds());
    Advance(100);
    ASSERT_FALSE(main->ReadCompleteTimer->Enabled());
    // What a setting reports after a write the user made, twice.
    const auto& status = main->CurrentDevice()->GetSettings().GetStatusEvent();
    ASSERT_TRUE(status);
    for (int i = 0; i < 2; ++i) {
        status(nullptr, "Writing", false, 1);
        EXPECT_FALSE(main->ReadCompleteTimer->Enabled()) << i;
    }
    EXPECT_FALSE(main->ProgressBar1->Visible());
}

TEST_F(ReadingTest, DisconnectingStopsEveryUnitsWorkerAndPort)
{
    PressConnect(3);
    ASSERT_TRUE(ReadEnds());
    Advance(100);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(main->SerialManager()->HasThread(i)) << i;
    messages.clear();
    PressConnect(0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Are you sure you wish to disconnect?");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(main->SerialManager()->HasThread(i)) << i;
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
    EXPECT_EQ(main->CurrentDevice(), nullptr);
    // The units can be connected again at once: no port is left held.
    PressConnect(3);
    EXPECT_TRUE(ReadEnds());
}

// Disconnecting while the first read runs: what the stopped workers posted before they stopped
// does not bring the progress back.
TEST_F(ReadingTest, DisconnectingDuringTheFirstReadLeavesNoProgressOnShow)
{
    for (auto& unit : units)
        unit->SetFault(testsupport::Fault(testsupport::Fault::Kind::Delay, 5));
    PressConnect(3);
    ASSERT_TRUE(PumpUntil([&] { return main->lbProgress->Caption().starts_with("Reading Holding Registers"); }))
        << main->lbProgress->Caption();
    // The progress may name any unit: one of them at least is still being read.
    ASSERT_FALSE(main->Store(0)->IsTransferComplete() && main->Store(1)->IsTransferComplete()
        && main->Store(2)->IsTransferComplete());
    PressConnect(0);
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
    // Whatever was still queued for the window is handled now.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(main->lbProgress->Visible()) << main->lbProgress->Caption();
    EXPECT_FALSE(main->ProgressBar1->Visible());
    EXPECT_FALSE(main->ReadCompleteTimer->Enabled());
}

} // namespace
} // namespace apptest
