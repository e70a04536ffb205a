// The re-read every 30 seconds, as the user meets it: the page stays where the user put it, and a
// message box that a row's handler leaves open across a re-read finds its row still there.

#include "tests/app/AppFixture.h"

#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/Create.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDown.h"
#include "settings/SettingInt.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace apptest {
namespace {

class RereadTest : public AppFixture {
protected:
    // The messages and rows below carry a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    void SetUp() override
    {
        AppFixture::SetUp();
        // The boxes are the real ones, modal on the display; the text is still recorded.
        vcl::SetMessageDlgHandler(
            [this](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons) {
                messages.push_back(text);
                // A box the test does not wait for is answered at once, not left to hang.
                if (StepsDone())
                    return static_cast<int>(answer);
                const vcl::TOwned<vcl::TForm> box(vcl::CreateMessageDialog(text, type, buttons));
                box->SetPosition(vcl::poScreenCenter);
                return box->ShowModal();
            });
    }

    void Connect(int unitCount)
    {
        AddUnits(unitCount);
        CreateMain();
        main->Show();
        PressConnect(unitCount);
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        ASSERT_TRUE(settings::TGroup::CurrentGroup());
        ASSERT_TRUE(ReadAgainArmed());
    }

    template<class Kind> Kind& Setting(int port, const std::string& name)
    {
        return dynamic_cast<Kind&>(main->UnitDevice(port)->GetSettings().FindSettingByName(name));
    }

    // The open message box, once it is on the display.
    static vcl::TCustomForm* OpenBox(app::TfmMain* main)
    {
        vcl::TCustomForm* form = vcl::Screen()->ActiveForm();
        return form && form != main && form->Visible() ? form : nullptr;
    }

    // The steps of a user who leaves the message box open while the re-read runs, `rereads`
    // times, then presses Enter on it.
    std::vector<std::function<bool()>> LeaveTheBoxOpen(int rereads, std::function<void()> meanwhile = {})
    {
        auto left = std::make_shared<int>(rereads);
        return {
            [this] { return OpenBox(main) != nullptr; },
            [this, left, meanwhile] {
                if (*left == 0)
                    return true;
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                if (meanwhile)
                    meanwhile();
                --*left;
                Advance(30000);
                return false;
            },
            [this] {
                // The re-read's read has ended, its status texts are shown.
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                PressKey(win::VK_RETURN);
                return true;
            },
        };
    }

    void PumpUntilStepsDone()
    {
        ASSERT_TRUE(Pump([this] { return StepsDone(); }));
        ASSERT_FALSE(stepsTimedOut);
        vcl::Application()->OnIdle = nullptr;
        Settle();
    }
};

// A refusal of each kind that takes typed input, with the box left open across a re-read: the row
// and its control outlive the box, a refused exit puts the focus back in the control, and the row
// takes a right entry afterwards.
TEST_F(RereadTest, ARowWhoseMessageBoxOutlivesAReReadIsStillThereAndUsable)
{
    Connect(1);
    struct Case {
        const char* what;
        std::function<vcl::TWinControl*()> control;
        std::string typed;
        int leaveKey; // Tab leaves the row; Enter only checks it
        std::string message;
        std::string right; // typed afterwards and taken on Tab
        std::function<bool()> taken;
    };
    using settings::TSettingInt;
    const std::vector<Case> cases {
        { "int, Tab", [&] { return Setting<TSettingInt>(0, "Duct Pressure Setpoint").GetEdit(); }, "600",
            win::VK_TAB, "The maximum value this setting can be is '500'", "450",
            [&] { return Setting<TSettingInt>(0, "Duct Pressure Setpoint").GetValue() == 450; } },
        { "int, Enter", [&] { return Setting<TSettingInt>(0, "Heat Stage Delay").GetEdit(); }, "700",
            win::VK_RETURN, "The maximum value this setting can be is '600'", "90",
            [&] { return Setting<TSettingInt>(0, "Heat Stage Delay").GetValue() == 90; } },
        { "units", [&] { return Setting<settings::TSettingUnits>(0, "Airflow Setpoint").GetEdit(); }, "99",
            win::VK_TAB, "The maximum value this setting can be is '15.00'", "3",
            [&] { return Setting<settings::TSettingUnits>(0, "Airflow Setpoint").GetValue() == 300; } },
        { "password", [&] { return Setting<settings::TSettingPassword>(0, "Service Password").GetEdit(); },
            "12", win::VK_TAB, "The password must contain 4 digits", "1234",
            [&] { return Setting<settings::TSettingPassword>(0, "Service Password").GetValue() == 1234; } },
        { "address part", [&] { return Setting<settings::TSetting4PartID>(0, "Network Address").GetEdit(0); },
            "300", win::VK_TAB, "The maximum value this setting can be is '255'", "10",
            [&] { return Setting<settings::TSetting4PartID>(0, "Network Address").GetPart(0) == 10; } },
        { "time hours", [&] { return Setting<settings::TSettingTime>(0, "Occupied Start").GetEdit(0); }, "25",
            win::VK_TAB, "The maximum value this setting can be is '23'", "8",
            [&] { return Setting<settings::TSettingTime>(0, "Occupied Start").GetHours() == 8; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vcl::TWinControl* control = c.control();
        ClickInPage(control);
        const vcl::TWeakLink<vcl::TWinControl> row(control);
        messages.clear();
        WhileModal(LeaveTheBoxOpen(1));
        Retype(c.typed);
        PressKey(c.leaveKey);
        PumpUntilStepsDone();
        ASSERT_EQ(messages, std::vector<std::string> { c.message });
        // The same control, where it was; a refused exit has put the focus back in it.
        ASSERT_TRUE(row.Get());
        ASSERT_EQ(c.control(), control);
        if (c.leaveKey == win::VK_TAB) {
            EXPECT_EQ(win::GetFocus(), control->Handle());
        } else {
            // Enter only checked: the user goes on typing in the edit.
            ClickInPage(control);
        }
        // A right entry is taken.
        Retype(c.right);
        PressKey(win::VK_TAB);
        Settle();
        EXPECT_TRUE(c.taken());
        EXPECT_EQ(messages.size(), 1u);
        ASSERT_TRUE(ReadAgainArmed());
    }
}

// The user leaves an edit with a value out of range, by Tab or by a click on another edit, and
// answers the box with OK. The edit the user was heading for had the focus only while the box
// closed: it still shows its value in full. The focus is back in the refused edit, entered again
// (its stored value, all selected), and a right entry there is taken.
TEST_F(RereadTest, AfterARefusedEntryTheEditTheUserWasHeadingForShowsItsValueInFull)
{
    Connect(1);
    struct Case {
        const char* refused;
        std::string typed;
        std::string message;
        const char* headingFor;
        bool byClick; // else Tab
        std::string shown; // by the edit the user was heading for, after OK
        std::string entry; // by the refused edit, after OK
        std::string right; // typed afterwards and taken on Tab
        int stored;
    };
    const std::string maximum = "The maximum value this setting can be is ";
    const std::vector<Case> cases {
        { "Duct Pressure Setpoint", "600", maximum + "'500'", "Supply Temp Setpoint", false, "21 °C", "50",
            "450", 450 },
        { "Duct Pressure Setpoint", "600", maximum + "'500'", "Fan Speed Limit", true, "85 %", "450", "440",
            440 },
        { "Airflow Setpoint", "99", maximum + "'15.00'", "Airflow Low Limit", false, "0.50 m/sec", "2.50",
            "3", 300 },
    };
    const auto edit = [this](const char* name) {
        settings::TSetting& row = main->UnitDevice(0)->GetSettings().FindSettingByName(name);
        if (auto* units = dynamic_cast<settings::TSettingUnits*>(&row))
            return units->GetEdit();
        return dynamic_cast<settings::TSettingInt&>(row).GetEdit();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headingFor);
        skin::TsuiEdit* refused = edit(c.refused);
        skin::TsuiEdit* headingFor = edit(c.headingFor);
        ASSERT_TRUE(refused && headingFor);
        // Not so soon after the last case's click that this one would be a double click.
        Advance(2 * win::GetDoubleClickTime());
        ClickInPage(refused);
        messages.clear();
        WhileModal({
            [this] { return OpenBox(main) != nullptr; },
            [] {
                PressKey(win::VK_RETURN);
                return true;
            },
        });
        Retype(c.typed);
        if (c.byClick)
            Click(headingFor);
        else
            PressKey(win::VK_TAB);
        PumpUntilStepsDone();
        ASSERT_EQ(messages, std::vector<std::string> { c.message });
        ASSERT_EQ(edit(c.headingFor), headingFor);
        EXPECT_EQ(headingFor->Text(), c.shown);
        ASSERT_EQ(edit(c.refused), refused);
        EXPECT_EQ(win::GetFocus(), refused->Handle());
        EXPECT_EQ(refused->Text(), c.entry);
        EXPECT_EQ(refused->SelLength(), static_cast<int>(c.entry.size()));
        Retype(c.right);
        PressKey(win::VK_TAB);
        Settle();
        EXPECT_EQ(main->UnitDevice(0)->GetSettings().FindSettingByName(c.refused).GetValue(), c.stored);
        EXPECT_EQ(messages.size(), 1u);
    }
}

// A choice refused by its exclusion group, the box left open across a re-read: the list is the
// same and shows the value it had.
TEST_F(RereadTest, AListWhoseRefusalOutlivesAReReadIsStillThere)
{
    Connect(1);
    auto& relay = Setting<settings::TSettingDropDown>(0, "Relay 2 Function");
    vcl::TWinControl* combo = relay.GetCombo();
    ClickInPage(combo);
    // Relay 1 holds "Common Alarm", the entry above relay 2's "Fan Run".
    WhileModal(LeaveTheBoxOpen(1));
    PressKey(win::VK_UP);
    PumpUntilStepsDone();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("This setting is mutually exclusive")) << messages[0];
    ASSERT_EQ(relay.GetCombo(), combo);
    EXPECT_EQ(relay.GetValue(), 2);
    EXPECT_EQ(relay.GetCombo()->ItemIndex(), 2);
}

// The page is laid out anew when a re-read brings a row more (a terminal unit enabled), while a
// box is open over the strip's entry: the entry stays as the user left it, and so does the place
// the page was scrolled to.
TEST_F(RereadTest, ANewRowLaysThePageOutAgainAroundAnOpenRefusal)
{
    Connect(1);
    settings::TSettings& unit = main->UnitDevice(0)->GetSettings();
    settings::TGroup& controller1 = unit.GetGroup(1);
    ASSERT_EQ(controller1.GetControllerNumber(), 1);
    ASSERT_TRUE(controller1.GetButton());
    Click(controller1.GetButton());
    Settle();
    ASSERT_EQ(settings::TGroup::CurrentGroup(), &controller1);
    main->sbMainArea->VertScrollBar()->SetPosition(200);
    const int scrolled = main->sbMainArea->VertScrollBar()->Position();
    ASSERT_GT(scrolled, 0);
    auto& poll = Setting<settings::TSettingInt>(0, "Poll Interval");
    vcl::TWinControl* edit = poll.GetEdit();
    ClickInPage(edit);
    const auto rows = [&] {
        int n = 0;
        for (int g = 0; g < unit.GetGroupCount(); ++g)
            n += unit.GetGroup(g).GetControllerNumber() == 1 && unit.GetGroup(g).IsDeviceEnabled();
        return n;
    };
    ASSERT_EQ(rows(), 12);
    // Terminal unit 13 of controller 1 comes on line: the end of the first re-read's read lays
    // the page out with its row, around the open box; the second re-read finds it there.
    WhileModal(LeaveTheBoxOpen(2, [this] { units[0]->SetCoil(1262, true); }));
    Retype("99");
    PressKey(win::VK_TAB);
    PumpUntilStepsDone();
    ASSERT_EQ(messages, std::vector<std::string> { "The maximum value this setting can be is '60'" });
    EXPECT_EQ(rows(), 13);
    ASSERT_EQ(poll.GetEdit(), edit);
    EXPECT_EQ(win::GetFocus(), edit->Handle());
    EXPECT_EQ(main->sbMainArea->VertScrollBar()->Position(), scrolled);
    Retype("7");
    PressKey(win::VK_TAB);
    Settle();
    EXPECT_EQ(poll.GetValue(), 7);
}

// Three units; the user scrolls the first unit's page, types into an edit and waits; then puts the
// focus in a date's month list and waits; then goes to the page of another unit's controller.
// Each re-read leaves the page, the scroll position, the focus and the typed text as they were.
TEST_F(RereadTest, AReReadKeepsThePageTheScrollPositionTheFocusAndTheTypedText)
{
    Connect(3);
    settings::TGroup* page = settings::TGroup::CurrentGroup();
    vcl::TControlScrollBar* bar = main->sbMainArea->VertScrollBar();
    ASSERT_EQ(bar->Position(), 0);

    // Two notches of the wheel down the page, then a click into an edit that came into view.
    win::POINT middle { main->sbMainArea->Width() / 2, main->sbMainArea->Height() / 2 };
    win::ClientToScreen(main->sbMainArea->Handle(), &middle);
    win::InputMouseMove(middle);
    win::InputMouseWheel(-240, middle);
    Settle();
    const int scrolled = bar->Position();
    ASSERT_GT(scrolled, 0);
    auto& delay = Setting<settings::TSettingInt>(0, "Zone Count");
    ClickInPage(delay.GetEdit());
    ASSERT_EQ(bar->Position(), scrolled);
    Retype("12");
    Settle();
    ASSERT_EQ(delay.GetEdit()->Text(), "12");
    vcl::TWinControl* edit = delay.GetEdit();
    Reread();
    Settle();
    EXPECT_EQ(settings::TGroup::CurrentGroup(), page);
    EXPECT_EQ(bar->Position(), scrolled);
    ASSERT_EQ(delay.GetEdit(), edit);
    EXPECT_EQ(win::GetFocus(), edit->Handle());
    EXPECT_EQ(delay.GetEdit()->Text(), "12");

    auto& date = Setting<settings::TSettingDate>(0, "Commissioning Date");
    vcl::TWinControl* month = date.GetCombo(0);
    ClickInPage(month);
    // The click opened the list; the user closes it and stays in the box.
    PressKey(win::VK_ESCAPE);
    Settle();
    ASSERT_EQ(win::GetFocus(), month->Handle());
    const int atDate = bar->Position();
    Reread();
    Settle();
    EXPECT_EQ(settings::TGroup::CurrentGroup(), page);
    EXPECT_EQ(bar->Position(), atDate);
    ASSERT_EQ(date.GetCombo(0), month);
    EXPECT_EQ(win::GetFocus(), month->Handle());
    EXPECT_EQ(date.GetCombo(0)->ItemIndex(), 2) << "March";

    // The second unit's first controller, scrolled down its rows.
    settings::TGroup& other = main->UnitDevice(1)->GetSettings().GetGroup(1);
    ASSERT_TRUE(other.GetButton());
    Click(other.GetButton());
    Settle();
    ASSERT_EQ(settings::TGroup::CurrentGroup(), &other);
    bar->SetPosition(150);
    const int down = bar->Position();
    ASSERT_GT(down, 0);
    Reread();
    Settle();
    EXPECT_EQ(settings::TGroup::CurrentGroup(), &other);
    EXPECT_EQ(bar->Position(), down);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace apptest
