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
#include "settings/Device.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"

namespace apptest {
namespace {

// Three units of different types, so that their item counts differ.
class ReadingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
        for (int i = 0; i < 3; ++i)
            AddUnit(i, maps[i]);
        CreateMain();
        // The disconnect question is answered Yes.
        vcl::SetMessageDlgHandler([this](const std::string& text, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
            messages.push_back(text);
            return vcl::mrYes;
        });
    }
    void TearDown() override
    {
        vcl::Application()->OnIdle = nullptr;
        AppFixture::TearDown();
    }

    // Presses the main window's Connect; the dialog, once modal, connects `n` units (0: Cancel).
    void PressConnect(int n)
    {
        bool driven = false;
        vcl::Application()->OnIdle = [this, n, &driven](rtl::TObject*) {
            if (driven)
                return;
            for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
                auto* dialog = dynamic_cast<app::TfmConnect*>(vcl::Screen()->Forms(i));
                if (!dialog || !dialog->Visible())
                    continue;
                driven = true;
                if (n == 0) {
                    dialog->btCancelClick(dialog->btnCancel);
                } else {
                    dialog->spinnerNumOfTavrinoxs->SetPosition(n);
                    dialog->btConnectClick(dialog->btnConnect);
                    Advance(100);
                }
                // Wakes the modal loop so that it sees the result.
                win::PostMessage(dialog->Handle(), win::WM_NULL, 0, 0);
                return;
            }
        };
        main->btConnectClick(main->btConnect);
        vcl::Application()->OnIdle = nullptr;
        ASSERT_TRUE(driven);
    }
    // Waits for the end of the first read (the window arms the jump to the first group).
    bool ReadEnds()
    {
        return PumpUntil([this] { return main->ReadCompleteTimer->Enabled(); });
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
    EXPECT_TRUE(messages.empty());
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

} // namespace
} // namespace apptest
