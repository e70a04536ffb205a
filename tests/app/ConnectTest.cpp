#include "tests/app/AppFixture.h"

#include "app/About.h"
#include "app/Connect.h"
#include "bars/dxBarButton.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialManager.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/Create.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UpDown.h"
#include "settings/Group.h"
#include "skin/SUIButton.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace apptest {
namespace {

class ConnectTest : public AppFixture {
protected:
    app::TfmConnect* Dialog()
    {
        if (!dialog) {
            CreateMain();
            dialog.reset(vcl::Create<app::TfmConnect>(main, main->SerialManager()));
            dialog->FormShow(dialog.get());
        }
        return dialog.get();
    }
    // Presses Connect with n units and lets the 100 ms call-back pass.
    void Connect(int n)
    {
        Dialog()->spinnerNumOfTavrinoxs->SetPosition(n);
        dialog->btConnectClick(dialog->btnConnect);
        Advance(100);
    }
    void TearDown() override
    {
        dialog.reset();
        AppFixture::TearDown();
    }
    vcl::TOwned<app::TfmConnect> dialog;
};

TEST_F(ConnectTest, TheDialogShowsItsInstructionsAndCountsOneToThreeUnits)
{
    app::TfmConnect* d = Dialog();
    EXPECT_EQ(d->Caption(), "Connect");
    EXPECT_EQ(d->ClientWidth(), 454);
    EXPECT_EQ(d->ClientHeight(), 175);
    EXPECT_EQ(d->lbInstructions->Caption(),
        "Power-up the Tavrinoxs with the Sync button pressed. Connect them to the PC via USB. Then select "
        "how "
        "many Tavrinoxs have been connected and click Connect.");
    EXPECT_EQ(d->spinnerNumOfTavrinoxs->Min(), 1);
    EXPECT_EQ(d->spinnerNumOfTavrinoxs->Max(), 3);
    EXPECT_EQ(d->spinnerNumOfTavrinoxs->Position(), 1);
}

TEST_F(ConnectTest, OneAndThreeSimulatedUnitsAreFoundWithTheirDeviceTypes)
{
    struct Case {
        int units;
        std::vector<int> types;
    };
    AddUnits(3);
    for (const Case& c : { Case { 1, { 41 } }, Case { 3, { 41, 42, 57 } } }) {
        Connect(c.units);
        ASSERT_EQ(dialog->ModalResult(), vcl::mrOk) << c.units;
        EXPECT_EQ(dialog->UnitCount(), c.units);
        for (int i = 0; i < c.units; ++i) {
            EXPECT_EQ(dialog->Found(i), 1) << i;
            EXPECT_EQ(dialog->DeviceInfo(i).deviceType, c.types[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(dialog->DeviceInfo(i).unitIndex, i);
            EXPECT_EQ(dialog->DeviceInfo(i).searchArgument, 1);
            EXPECT_TRUE(main->SerialManager()->HasThread(i)) << i;
        }
        EXPECT_TRUE(dialog->btnConnect->Enabled());
        EXPECT_EQ(dialog->btnConnect->Caption(), "&Connect");
        EXPECT_TRUE(messages.empty());
        dialog->SetModalResult(vcl::mrNone);
    }
}

TEST_F(ConnectTest, APortThatDoesNotOpenOrAUnitThatDoesNotAnswerLeavesTheDialogUsable)
{
    AddUnit(0, "AV400.map");
    // Port 1 is mapped to nothing that exists; then to a unit that stays silent.
    registry->MapCom(1, "/dev/tav-no-such-port");
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1)
            AddUnit(1, "AV400.map").SetFault(testsupport::Fault(testsupport::Fault::Kind::Silence));
        Dialog()->spinnerNumOfTavrinoxs->SetPosition(2);
        try {
            dialog->btConnectClick(dialog->btnConnect);
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(
                "Tavrinox failed to connect, please check settings and try again\n\n"))
                << e.what();
        }
        EXPECT_TRUE(dialog->btnConnect->Enabled());
        EXPECT_EQ(dialog->btnConnect->Caption(), "&Connect");
        Advance(100);
        EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
    }
    // The failed attempt let go of unit 0's port again.
    EXPECT_FALSE(main->SerialManager()->HasThread(0));
}

TEST_F(ConnectTest, AUnitAnsweringTypeZeroIsNamedAndTheDialogStaysOpen)
{
    AddUnit(0, "AV400.map");
    AddUnit(1, "AV400.map").SetRegister(27, 0);
    Connect(2);
    EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
        "Tavrinox 1 has been found but is not communicating\n\n"
        "Please ensure that the Tavrinox was powered up with the 'Sync' button held down.");
    EXPECT_TRUE(dialog->btnConnect->Enabled());
}

TEST_F(ConnectTest, CancelAfterASearchClosesThePortsItOpened)
{
    AddUnit(0, "AV400.map");
    AddUnit(1, "ZC80.map");
    Connect(2);
    ASSERT_TRUE(main->SerialManager()->HasThread(0));
    dialog->btCancelClick(dialog->btnCancel);
    EXPECT_EQ(dialog->ModalResult(), vcl::mrCancel);
    dialog->CloseOpenedPorts();
    EXPECT_FALSE(main->SerialManager()->HasThread(0));
    EXPECT_FALSE(main->SerialManager()->HasThread(1));
}

// The connect command as a user meets it: the dialog runs modally over the main window and the
// buttons are clicked in its loop.
class ConnectCommandTest : public AppFixture {
protected:
    static app::TfmConnect* ShownDialog()
    {
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
            if (auto* d = dynamic_cast<app::TfmConnect*>(vcl::Screen()->Forms(i)); d && d->Visible())
                return d;
        return nullptr;
    }

    // Connect as a user does: `n` units counted in the dialog and its Connect clicked. Once the
    // dialog holds its answers, `meanwhile` runs (until it answers true) before the dialog closes,
    // 100 ms later. What the command raises goes to the error box, as from the main loop.
    void ConnectThroughTheDialog(
        int n, std::function<bool()> meanwhile = [] { return true; })
    {
        std::vector<std::function<bool()>> steps;
        steps.push_back([n] {
            app::TfmConnect* d = ShownDialog();
            if (!d)
                return false;
            d->spinnerNumOfTavrinoxs->SetPosition(n);
            Click(d->btnConnect);
            return true;
        });
        steps.push_back([meanwhile] {
            if (!meanwhile())
                return false;
            win::AdvanceClock(100);
            return true;
        });
        WhileModal(std::move(steps));
        try {
            main->btConnectClick(main->btConnect);
        } catch (...) {
            vcl::Application()->HandleException(main);
        }
        EXPECT_FALSE(stepsTimedOut);
        EXPECT_TRUE(StepsDone());
    }
};

TEST_F(ConnectCommandTest, AFailedConnectShowsItsCauseKeepsTheDialogOpenAndHoldsNoPort)
{
    AddUnit(0, "AV400.map");
    registry->MapCom(1, "/dev/tav-no-such-port");
    CreateMain();
    bool openAfterMessage = false;
    bool portHeld = true;
    WhileModal({
        [&] {
            app::TfmConnect* d = ShownDialog();
            if (!d)
                return false;
            d->spinnerNumOfTavrinoxs->SetPosition(2);
            Click(d->btnConnect);
            return true;
        },
        [&] {
            if (messages.empty())
                return false;
            app::TfmConnect* d = ShownDialog();
            openAfterMessage = d && d->btnConnect->Enabled() && d->btnConnect->Caption() == "&Connect";
            portHeld = main->SerialManager()->HasThread(0) || main->SerialManager()->HasThread(1);
            // Again: unit 0's port opens anew.
            Click(d->btnConnect);
            return true;
        },
        [&] {
            if (messages.size() < 2)
                return false;
            Click(ShownDialog()->btnCancel);
            return true;
        },
    });
    main->btConnectClick(main->btConnect);
    EXPECT_FALSE(stepsTimedOut);
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(openAfterMessage);
    EXPECT_FALSE(portHeld);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(
        messages[0].starts_with("Tavrinox failed to connect, please check settings and try again\n\n"))
        << messages[0];
    // The cause names the device that is missing.
    EXPECT_NE(messages[0].find("/dev/tav-no-such-port"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_FALSE(main->SerialManager()->HasThread(0));
    EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
}

// A unit that answers a device type no definition has: the connect command raises, the units
// before it read on and show, and its port and the later units' are let go.
TEST_F(ConnectCommandTest, AUnitOfAnUnknownTypeNeverLeavesTheWindowStuck)
{
    struct Case {
        int units;
        int unknownUnit;
    };
    AddUnit(0, "AV400.map");
    AddUnit(1, "ZC80.map");
    for (const Case c : { Case { 2, 1 }, Case { 1, 0 } }) {
        SCOPED_TRACE(c.units);
        units[0]->SetRegister(27, c.unknownUnit == 0 ? 99 : 41);
        units[1]->SetRegister(27, 99);
        if (!main)
            CreateMain();
        messages.clear();
        answer = vcl::mrYes;
        ConnectThroughTheDialog(c.units);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "Could not find device with ID '99' in the XML device definitions list.");
        for (int port = c.unknownUnit; port < 2; ++port)
            EXPECT_FALSE(main->SerialManager()->HasThread(port)) << port;
        if (c.unknownUnit == 0) {
            EXPECT_EQ(main->CurrentDevice(), nullptr);
            continue;
        }
        // Unit 0 reads to the end, and its first group shows.
        ASSERT_TRUE(ReadEnds());
        EXPECT_FALSE(main->ProgressBar1->Visible());
        EXPECT_FALSE(main->lbProgress->Visible());
        EXPECT_TRUE(main->tbLoadSettings->Enabled());
        Advance(100);
        EXPECT_NE(settings::TGroup::CurrentGroup(), nullptr);
        EXPECT_EQ(main->lbConnectStatus->Caption(), "Connected to Tavrinox AV400.");
    }
}

// A unit the dialog found whose port then does not start again: its worker was stopped, and the
// port's line is gone (mapped to nothing, a pseudo-terminal that hung up) or the unit went silent.
// The user is told why, with the port's own cause; the units before it read on, now and at every
// re-read; it and the later units are let go; a later Connect connects them all.
TEST_F(ConnectCommandTest, AUnitWhosePortDoesNotStartIsLetGoAndTheUnitsBeforeItReadOn)
{
    enum class Cause { Unmapped, HungUp, Silent };
    struct Case {
        int units;
        int failing;
        Cause cause;
    };
    const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
    std::array<testsupport::UnitSimulator*, 3> unitOn {};
    for (int port = 0; port < 3; ++port)
        unitOn[static_cast<size_t>(port)] = &AddUnit(port, maps[port]);
    CreateMain();
    devicelink::TSerialManager& manager = *main->SerialManager();
    answer = vcl::mrYes;
    for (const Case c : { Case { 2, 1, Cause::Unmapped }, Case { 3, 1, Cause::Silent },
             Case { 3, 2, Cause::HungUp }, Case { 2, 0, Cause::HungUp } }) {
        SCOPED_TRACE(testing::Message() << c.units << " units, unit " << c.failing << " fails");
        testsupport::UnitSimulator& failing = *unitOn[static_cast<size_t>(c.failing)];
        std::string cause;
        messages.clear();
        ConnectThroughTheDialog(c.units, [&] {
            app::TfmConnect* d = ShownDialog();
            for (int i = 0; i < c.units; ++i)
                if (!d || d->Found(i) != 1)
                    return false;
            manager.DestroyThread(manager.FindThread(c.failing), true);
            switch (c.cause) {
            case Cause::Unmapped:
                registry->MapCom(c.failing, cause = "/dev/tav-no-such-port");
                break;
            case Cause::HungUp:
                cause = failing.DevicePath();
                failing.Hangup();
                break;
            case Cause::Silent:
                failing.SetFault(testsupport::Fault(testsupport::Fault::Kind::Silence));
                cause = "Error opening comm " + std::to_string(c.failing);
                break;
            }
            return true;
        });
        ASSERT_TRUE(StepsDone());
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().starts_with(
            "Tavrinox failed to connect, please check settings and try again\n\n"))
            << messages.back();
        EXPECT_NE(messages.back().find(cause), std::string::npos) << messages.back();
        // The window keeps exactly the units that started.
        EXPECT_EQ(main->UnitCount(), c.failing);
        EXPECT_EQ(manager.DeviceList().Count(), c.failing);
        for (int port = 0; port < 3; ++port) {
            EXPECT_EQ(manager.HasThread(port), port < c.failing) << port;
            EXPECT_EQ(main->UnitDevice(port) != nullptr, port < c.failing) << port;
        }
        if (c.failing == 0) {
            EXPECT_EQ(main->CurrentDevice(), nullptr);
            EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
            EXPECT_FALSE(main->ProgressBar1->Visible());
            EXPECT_FALSE(main->lbProgress->Visible());
            EXPECT_FALSE(main->tbSaveSettings->Enabled());
        } else {
            ASSERT_TRUE(ReadEnds());
            EXPECT_FALSE(main->ProgressBar1->Visible());
            EXPECT_FALSE(main->lbProgress->Visible());
            for (bars::TdxBarButton* command :
                { main->tbLoadSettings, main->tbSaveSettings, main->tbRestoreDefault })
                EXPECT_TRUE(command->Enabled());
            Advance(100);
            EXPECT_NE(settings::TGroup::CurrentGroup(), nullptr);
            EXPECT_EQ(main->CurrentDevice(), main->UnitDevice(c.failing - 1));
            // The units that started are read again at the re-read, to its end.
            ASSERT_TRUE(ReadAgainArmed());
            std::vector<size_t> asked;
            for (int port = 0; port < c.failing; ++port)
                asked.push_back(unitOn[static_cast<size_t>(port)]->RequestCount());
            Reread();
            // The first read to end arms the next; each unit's own read ends too.
            ASSERT_TRUE(PumpUntil([&] {
                for (int port = 0; port < c.failing; ++port)
                    if (main->Store(port)->GetState() != devicelink::StoreState::Idle)
                        return false;
                return true;
            }));
            for (int port = 0; port < c.failing; ++port) {
                const devicelink::TRegisterDataStore& store = *main->Store(port);
                EXPECT_GT(unitOn[static_cast<size_t>(port)]->RequestCount(), asked[static_cast<size_t>(port)])
                    << port;
                EXPECT_TRUE(store.IsReadComplete() && !store.HasFailed()) << port;
            }
        }
        // The port is back; Connect again connects every unit.
        switch (c.cause) {
        case Cause::Unmapped:
            registry->MapCom(c.failing, failing.DevicePath());
            break;
        case Cause::HungUp:
            unitOn[static_cast<size_t>(c.failing)] = &AddUnit(c.failing, maps[c.failing]);
            break;
        case Cause::Silent:
            failing.ClearFaults();
            break;
        }
        PressConnect(c.units);
        ASSERT_TRUE(ReadEnds());
        EXPECT_EQ(main->UnitCount(), c.units);
        for (int port = 0; port < c.units; ++port)
            EXPECT_NE(main->UnitDevice(port), nullptr) << port;
    }
}

// Dialogs open with their first control in tab order focused, so the keys work at once: Up counts
// the units up in the connect dialog, Return presses the about box's Ok.
TEST_F(ConnectCommandTest, DialogsOpenWithTheKeysWorking)
{
    CreateMain();
    int counted = 0;
    WhileModal({ [&] {
                    if (!ShownDialog())
                        return false;
                    PressKey(win::VK_UP);
                    return true;
                },
                   [&] {
                       counted = ShownDialog()->spinnerNumOfTavrinoxs->Position();
                       PressKey(win::VK_ESCAPE);
                       return true;
                   } },
        std::chrono::seconds(5));
    main->btConnectClick(main->btConnect);
    EXPECT_FALSE(stepsTimedOut) << "the dialog did not close on Escape";
    EXPECT_EQ(counted, 2);

    bool shown = false;
    WhileModal({ [&] {
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
            if (dynamic_cast<app::TfmAbout*>(vcl::Screen()->Forms(i)) && vcl::Screen()->Forms(i)->Visible())
                shown = true;
        if (shown)
            PressKey(win::VK_RETURN);
        return shown;
    } },
        std::chrono::seconds(5));
    main->Image1Click(main);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(stepsTimedOut) << "Return did not press Ok";
}

} // namespace
} // namespace apptest
