// What is left on the screen of units that are no longer connected, as the user meets it: after
// Disconnect nothing of their pages remains, and the next connection's first read shows nothing
// old; after a unit stops answering the pages keep the values read last, but take no typing.

#include "tests/app/AppFixture.h"
#include "tests/app/ShownValue.h"

#include "bars/dxBarButton.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/Create.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Timer.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Devices.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingBit.h"
#include "settings/SettingDropDownLabel.h"
#include "settings/SettingInt.h"
#include "settings/SettingLabel.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"
#include "skin/SUIComboBox.h"
#include "skin/SUIEdit.h"
#include "tests/support/golden/Ink.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDisconnectQuestion = "Are you sure you wish to disconnect?";
constexpr const char* kNotCommunicating
    = "\nTavrinox is not communicating, please check connection and re-connect.";

class DisconnectTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnits(3);
        // A refusal is a real modal box, which the test may leave open; every other box is
        // answered at once.
        vcl::SetMessageDlgHandler(
            [this](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons) {
                messages.push_back(text);
                const bool refusal
                    = text.starts_with("The maximum value") || text.starts_with("The password");
                if (StepsDone() || !refusal)
                    return static_cast<int>(answer);
                const vcl::TOwned<vcl::TForm> box(vcl::CreateMessageDialog(text, type, buttons));
                return box->ShowModal();
            });
        CreateMain();
        main->Show();
    }

    // Connects the units and waits for the first group on show.
    void Connect(int n)
    {
        PressConnect(n);
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        ASSERT_TRUE(settings::TGroup::CurrentGroup());
    }

    // A unit's definition stays the same through every connection of the port.
    settings::TSettings& Unit(int port)
    {
        return main->Devices()->FindDevice(units[static_cast<size_t>(port)]->Register(27), port).GetSettings();
    }
    settings::TSettingInt& Int(int port, const std::string& name)
    {
        return dynamic_cast<settings::TSettingInt&>(Unit(port).FindSettingByName(name));
    }

    static win::POINT CentreOf(vcl::TWinControl* control)
    {
        win::POINT p { control->Width() / 2, control->Height() / 2 };
        win::ClientToScreen(control->Handle(), &p);
        return p;
    }
    // A user's click at a point of the screen, then the keys typed and Tab to leave.
    void ClickAndType(win::POINT p, const std::string& keys)
    {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        Settle();
        Retype(keys);
        PressKey(win::VK_TAB);
        Settle();
    }

    // The name of a row of the connected units' definitions that has controls, or "".
    std::string RowOnShow(int unitCount)
    {
        for (int port = 0; port < unitCount; ++port) {
            const settings::TSettings& unit = Unit(port);
            for (int g = 0; g < unit.GetGroupCount(); ++g) {
                const settings::TGroup& group = unit.GetGroup(g);
                for (int i = 0; i < group.GetSettingCount(); ++i) {
                    std::string text;
                    if (ShownValue(group.GetSetting(i), text))
                        return group.GetSetting(i).GetName() + " " + text;
                }
            }
        }
        return {};
    }

    // The first row on show from now until the first read after a connect ends, or "".
    std::string RowShownUntilTheReadEnds(int unitCount)
    {
        std::string shown = RowOnShow(unitCount);
        const bool ended = PumpUntil([&] {
            if (shown.empty())
                shown = RowOnShow(unitCount);
            return main->ReadCompleteTimer->Enabled();
        });
        EXPECT_TRUE(ended) << "the read did not end";
        return shown;
    }

    bool FileCommandsEnabled() const
    {
        return main->tbLoadSettings->Enabled() || main->tbSaveSettings->Enabled()
            || main->tbRestoreDefault->Enabled();
    }

    // Writes of a value (single or several registers) the unit received.
    static size_t Writes(const testsupport::UnitSimulator& unit)
    {
        size_t n = 0;
        for (const auto& r : unit.Requests())
            n += r.function == 6 || r.function == 16;
        return n;
    }

    // The unit answers no more; the window tries it ten times and says so.
    void StopAnswering(int port)
    {
        units[static_cast<size_t>(port)]->SetFault(testsupport::Fault(testsupport::Fault::Kind::Exception, 4));
        Advance(30000);
        unsigned waited = 0;
        while (main->lbConnectStatus->Caption() != "Disconnected." && waited < 20000) {
            PumpUntil([] { return false; } /* a short real pause */, 20ms);
            Advance(500);
            waited += 500;
        }
        ASSERT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
        Advance(100);
        ASSERT_EQ(messages.size(), 1u);
        ASSERT_TRUE(messages[0].ends_with(kNotCommunicating)) << messages[0];
    }
};

// Disconnect, then Cancel or a new connection: the unit's page goes at once, with its selectors,
// so that typing where an edit was reaches nothing, and the next first read shows no old value.
TEST_F(DisconnectTest, AfterDisconnectNothingOfThePageIsLeftToTypeIntoNorShownThroughTheNextRead)
{
    struct Case {
        int units;
        int then; // units connected after the disconnect; 0: Cancel
    };
    answer = vcl::mrYes;
    for (const Case c : { Case { 1, 0 }, Case { 3, 3 } }) {
        SCOPED_TRACE(c.units);
        units[0]->SetRegister(4, 50);
        Connect(c.units);
        settings::TSettingInt& duct = Int(0, "Duct Pressure Setpoint");
        ASSERT_TRUE(duct.GetEdit());
        ASSERT_EQ(duct.GetEdit()->Text(), "50 Pa");
        const win::POINT where = CentreOf(duct.GetEdit());
        units[0]->SetRegister(4, 75);
        units[0]->ClearRequests();
        messages.clear();

        PressConnect(c.then);
        EXPECT_EQ(messages, std::vector<std::string> { kDisconnectQuestion });
        EXPECT_EQ(settings::TGroup::CurrentGroup(), nullptr);
        EXPECT_EQ(main->sbMainArea->ControlCount(), 0);
        EXPECT_EQ(main->sbGlobalArea->ControlCount(), 0);
        EXPECT_EQ(RowOnShow(c.units), "");
        ClickAndType(where, "99");
        EXPECT_EQ(duct.GetValue(), 50);
        EXPECT_EQ(RowOnShow(c.units), "");
        if (c.then == 0) {
            EXPECT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
            EXPECT_FALSE(FileCommandsEnabled());
            EXPECT_EQ(main->sbSettingsGroups->ControlCount(), 0);
            // A read that ended just before the disconnect asks for the next one after it:
            // nothing is read again.
            main->PostReadAgainTimer(30000);
            Settle();
            EXPECT_FALSE(main->ReadAgainTimer->Enabled());
            continue;
        }
        // Until the read ends and the first group shows, no row is on show.
        EXPECT_EQ(RowShownUntilTheReadEnds(c.units), "");
        Advance(100);
        ASSERT_TRUE(duct.GetEdit());
        EXPECT_EQ(duct.GetEdit()->Text(), "75 Pa");
        EXPECT_EQ(Writes(*units[0]), 0u);
        EXPECT_EQ(messages.size(), 1u);
    }
}

// Disconnect while an edit holds an entry the user has not left (Connect reached without leaving
// it): the entry goes with the page, in range or not. No refusal comes up after the user said
// Yes, and neither the row nor the register image takes the entry: they keep the unit's value.
TEST_F(DisconnectTest, DisconnectDropsAnEntryTheUserHasNotLeftWithoutARefusal)
{
    for (const char* typed : { "600", "450" }) {
        SCOPED_TRACE(typed);
        Connect(1);
        settings::TSettingInt& duct = Int(0, "Duct Pressure Setpoint");
        skin::TsuiEdit* edit = duct.GetEdit();
        ASSERT_TRUE(edit);
        ASSERT_EQ(edit->Text(), "50 Pa");
        Click(edit);
        ASSERT_TRUE(Pump([edit] { return win::GetFocus() == edit->Handle(); }));
        Retype(typed);
        ASSERT_TRUE(Pump([edit, typed] { return edit->Text() == typed; })) << edit->Text();
        messages.clear();

        answer = vcl::mrYes;
        PressConnect(0);
        answer = vcl::mrOk;
        EXPECT_EQ(messages, std::vector<std::string> { kDisconnectQuestion });
        EXPECT_EQ(duct.GetEdit(), nullptr);
        EXPECT_EQ(duct.GetValue(), 50);
        const devicelink::TRegisterDataStore* store = settings::RegisterStoreOf(0);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->HoldsRegisters(duct.GetRegister(), 1));
        std::vector<uint16_t> word(1);
        store->GetHoldingRegisters(duct.GetRegister(), word);
        EXPECT_EQ(word[0], 50);
        EXPECT_EQ(Writes(*units[0]), 0u);
    }
}

// The window closed while the user is still in an edit whose entry was not taken: the program
// ends without taking it, so no refusal comes up while the window is being freed.
TEST_F(DisconnectTest, ClosingTheWindowDropsAnEntryTheUserHasNotLeftWithoutARefusal)
{
    Connect(1);
    skin::TsuiEdit* edit = Int(0, "Duct Pressure Setpoint").GetEdit();
    ClickInPage(edit);
    Retype("600");
    ASSERT_TRUE(Pump([edit] { return edit->Text() == "600"; })) << edit->Text();
    messages.clear();
    main->Close();
    vcl::Free(std::exchange(main, nullptr));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A unit stops answering, with one or three units connected: the shown page keeps its values,
// and neither it nor a page that a selector opens takes what the user types. Connecting again
// takes them off, and the next first read shows nothing old.
TEST_F(DisconnectTest, AfterAUnitStopsAnsweringThePagesShowTheirLastValuesButTakeNoTyping)
{
    struct Case {
        int units;
        int failing;
        int otherPort; // the unit and the row of another page
        const char* otherRow;
    };
    for (const Case c : { Case { 1, 0, 0, "Poll Interval" }, Case { 3, 1, 0, "Poll Interval" } }) {
        SCOPED_TRACE(c.units);
        Connect(c.units);
        settings::TSettingInt& duct = Int(0, "Duct Pressure Setpoint");
        messages.clear();
        StopAnswering(c.failing);
        EXPECT_FALSE(FileCommandsEnabled());
        // A status text that comes after it (another unit's worker still reports) turns neither
        // the file commands nor the pages on.
        main->SettingProgressEvent(main, "Reading setting Poll Interval...", false, 1);
        EXPECT_FALSE(FileCommandsEnabled());

        ASSERT_TRUE(duct.GetEdit());
        EXPECT_EQ(duct.GetEdit()->Text(), "50 Pa");
        ClickAndType(CentreOf(duct.GetEdit()), "99");
        EXPECT_EQ(duct.GetValue(), 50);
        ASSERT_TRUE(duct.GetEdit());
        EXPECT_EQ(duct.GetEdit()->Text(), "50 Pa");

        // Another page, from the selectors that stay.
        settings::TSettingInt& other = Int(c.otherPort, c.otherRow);
        Click(other.GetOwner().GetButton());
        Settle();
        ASSERT_EQ(settings::TGroup::CurrentGroup(), &other.GetOwner());
        ASSERT_TRUE(other.GetEdit());
        const int before = other.GetValue();
        const std::string shown = other.GetEdit()->Text();
        ClickAndType(CentreOf(other.GetEdit()), "9");
        EXPECT_EQ(other.GetValue(), before);
        EXPECT_EQ(other.GetEdit()->Text(), shown);
        EXPECT_EQ(messages.size(), 1u) << messages.back();
        for (int port = 0; port < c.units; ++port)
            EXPECT_EQ(Writes(*units[static_cast<size_t>(port)]), 0u) << port;

        // Connected again: the old page goes, and the read shows nothing of it.
        units[static_cast<size_t>(c.failing)]->ClearFaults();
        PressConnect(c.units);
        EXPECT_EQ(messages.size(), 1u) << "no disconnect question: " << messages.back();
        EXPECT_EQ(RowShownUntilTheReadEnds(c.units), "");
        Advance(100);
        // The new connection's pages take input again.
        ClickAndType(CentreOf(duct.GetEdit()), "60");
        EXPECT_EQ(duct.GetValue(), 60);
        answer = vcl::mrYes;
        PressConnect(0);
        answer = vcl::mrOk;
    }
}

// The unit stops answering while a refusal box of a row is open, for each kind that refuses what
// was typed: the row is not freed under its handler, and once both boxes are closed it shows the
// value read last, as the rest of the read-only page does (the refused text goes, an int and a
// units value show their unit again), and takes no typing.
TEST_F(DisconnectTest, AUnitThatStopsAnsweringWhileARefusalIsOpenLeavesTheRowWholeAndClosed)
{
    const rtl::ScopedLocale locale { rtl::LocaleInfo {} };
    using settings::TSetting;
    struct Case {
        const char* row;
        std::function<skin::TsuiEdit*(TSetting&)> edit; // the edit the user types into
        std::string typed; // refused as Tab leaves the edit
        std::string refusal;
        std::string later; // typed once the boxes are closed
    };
    const std::vector<Case> cases {
        { "Duct Pressure Setpoint",
            [](TSetting& s) { return dynamic_cast<settings::TSettingInt&>(s).GetEdit(); }, "600",
            "The maximum value this setting can be is '500'", "450" },
        { "Airflow Setpoint", [](TSetting& s) { return dynamic_cast<settings::TSettingUnits&>(s).GetEdit(); },
            "99", "The maximum value this setting can be is '15.00'", "3" },
        { "Service Password",
            [](TSetting& s) { return dynamic_cast<settings::TSettingPassword&>(s).GetEdit(); }, "12",
            "The password must contain 4 digits", "1234" },
        { "Network Address",
            [](TSetting& s) { return dynamic_cast<settings::TSetting4PartID&>(s).GetEdit(0); }, "300",
            "The maximum value this setting can be is '255'", "10" },
        { "Occupied Start", [](TSetting& s) { return dynamic_cast<settings::TSettingTime&>(s).GetEdit(0); },
            "25", "The maximum value this setting can be is '23'", "8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Connect(1);
        TSetting& row = Unit(0).FindSettingByName(c.row);
        skin::TsuiEdit* edit = c.edit(row);
        ASSERT_TRUE(edit);
        std::string read;
        ASSERT_TRUE(ShownValue(row, read));
        const int value = row.GetValue();
        const vcl::TWeakLink<skin::TsuiEdit> link(edit);
        messages.clear();
        bool faulted = false;
        WhileModal({
            [this] {
                const vcl::TCustomForm* box = vcl::Screen()->ActiveForm();
                return box && box != main && box->Visible();
            },
            [&] {
                if (!faulted) {
                    units[0]->SetFault(testsupport::Fault(testsupport::Fault::Kind::Exception, 4));
                    faulted = true;
                    Advance(30000);
                }
                if (main->lbConnectStatus->Caption() == "Disconnected.")
                    return true;
                Advance(500);
                return false;
            },
            [this] {
                Advance(100); // the report, answered at once
                PressKey(win::VK_RETURN);
                return true;
            },
        });
        ClickInPage(edit);
        Retype(c.typed);
        PressKey(win::VK_TAB);
        ASSERT_TRUE(Pump([this] { return StepsDone(); }));
        ASSERT_FALSE(stepsTimedOut);
        vcl::Application()->OnIdle = nullptr;
        Settle();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], c.refusal);
        EXPECT_TRUE(messages[1].ends_with(kNotCommunicating)) << messages[1];
        ASSERT_EQ(link.Get(), edit);
        ASSERT_EQ(c.edit(row), edit);
        EXPECT_FALSE(edit->Enabled());
        std::string shown;
        ASSERT_TRUE(ShownValue(row, shown));
        EXPECT_EQ(shown, read);

        ClickAndType(CentreOf(edit), c.later);
        EXPECT_EQ(row.GetValue(), value);
        ASSERT_TRUE(ShownValue(row, shown));
        EXPECT_EQ(shown, read);
        EXPECT_EQ(messages.size(), 2u) << messages.back();
        EXPECT_EQ(Writes(*units[0]), 0u);

        // Connect takes the unit off; the row goes with the page.
        units[0]->ClearFaults();
        PressConnect(0);
        EXPECT_EQ(link.Get(), nullptr);
        EXPECT_EQ(main->sbMainArea->ControlCount(), 0);
    }
}

// The main window's pixels of a control's rectangle (client coordinates), brought into view and
// painted up to date first: the colour at a point, and the ink of the control or a part of it (how
// dark its darkest pixel is, and how many pixels are coloured rather than grey).
struct ShownPixels {
    win::COLORREF at;
    int darkest;
    int coloured;
};
ShownPixels ShownOf(
    app::TfmMain& main, vcl::TControl& control, win::POINT p, std::optional<win::RECT> part = {})
{
    if (auto* area = dynamic_cast<vcl::TScrollBox*>(control.Parent()))
        area->ScrollInView(&control);
    win::RedrawWindow(main.Handle(), nullptr, win::HRGN(), win::RDW_UPDATENOW | win::RDW_ALLCHILDREN);
    const auto pixels = win::GetTopLevelPixels(main.Handle());
    win::RECT frame {};
    win::GetWindowRect(main.Handle(), &frame);
    const auto colour = [&](win::POINT client) {
        const win::POINT s = control.ClientToScreen(client);
        return gdi::ColorFromPixel(pixels->At(s.x - frame.left, s.y - frame.top)) & 0xFFFFFF;
    };
    const win::RECT r = part.value_or(win::RECT { 0, 0, control.Width(), control.Height() });
    const win::POINT origin = control.ClientToScreen({ r.left, r.top });
    const win::LONG left = origin.x - frame.left, top = origin.y - frame.top;
    const golden::Ink ink
        = golden::InkOf(*pixels, { left, top, left + r.right - r.left, top + r.bottom - r.top });
    return { colour(p), ink.darkest, ink.coloured };
}

// The label that shows a row's value, for the kinds that show it as text.
vcl::TLabel* ValueLabelOf(const settings::TSetting& setting)
{
    if (const auto* label = dynamic_cast<const settings::TSettingDropDownLabel*>(&setting))
        return label->GetValueLabel();
    if (const auto* label = dynamic_cast<const settings::TSettingLabel*>(&setting))
        return label->GetValueLabel();
    if (const auto* bits = dynamic_cast<const settings::TSettingBit*>(&setting))
        return bits->GetValueLabel();
    return nullptr;
}

// A unit stops answering while the user is in an edit of its page: every row of the page shows
// that it takes no input. The edits show it in their face as well as in their text (the password,
// which is disabled but not read-only, and the name, which shows no text, among them); the texts
// that stand for values are greyed (the terminal units' drop-down texts among them); the drop-down
// lists (the date's among them) are disabled and show it in their face, and their button turns
// from the coloured one they had to a grey one with a paler arrow; the edit the user was in shows
// its value in full, as any edit not in use does.
TEST_F(DisconnectTest, AfterAUnitStopsAnsweringEveryRowOfTheShownPageLooksReadOnly)
{
    const rtl::ScopedLocale locale { rtl::LocaleInfo {} };
    struct Case {
        int group; // the page shown: this group's
        std::function<skin::TsuiEdit*()> edit; // the edit the user is in
        std::string entered; // what it shows then
        std::string shown; // what it shows once the unit stopped answering
        std::vector<std::string> rows; // rows of the page the checks must meet
        int lists; // drop-down lists on show
    };
    const std::vector<Case> cases {
        { 0,
            [&] { return dynamic_cast<settings::TSettingUnits&>(Unit(0).FindSettingByName("Airflow Low Limit")).GetEdit(); },
            "0.50", "0.50 m/sec", { "Service Password", "Site Name", "Filter Status", "Status Flags", "Run Hours" },
            7 },
        { 1, [&] { return Int(0, "Poll Interval").GetEdit(); }, "5", "5 s", { "Drive", "Comms Status" }, 0 },
    };
    const auto shownLists = [&] {
        std::vector<skin::TsuiComboBox*> lists;
        for (vcl::TScrollBox* area : { main->sbMainArea, main->sbGlobalArea })
            for (int i = 0; i < area->ControlCount(); ++i)
                if (auto* combo = dynamic_cast<skin::TsuiComboBox*>(area->Controls(i));
                    combo && combo->Visible())
                    lists.push_back(combo);
        return lists;
    };
    const auto partsOf = [](skin::TsuiComboBox& combo) {
        win::COMBOBOXINFO info;
        info.cbSize = win::kClassicComboBoxInfoSize;
        EXPECT_TRUE(win::GetComboBoxInfo(combo.Handle(), &info));
        return info;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Connect(1);
        settings::TGroup& group = Unit(0).GetGroup(c.group);
        if (settings::TGroup::CurrentGroup() != &group) {
            Click(group.GetButton());
            Settle();
        }
        ASSERT_EQ(settings::TGroup::CurrentGroup(), &group);
        // The lists' buttons while the unit answers.
        std::map<skin::TsuiComboBox*, ShownPixels> activeButtons;
        for (skin::TsuiComboBox* combo : shownLists())
            activeButtons.emplace(combo, ShownOf(*main, *combo, {}, partsOf(*combo).rcButton));
        skin::TsuiEdit* focused = c.edit();
        ASSERT_TRUE(focused);
        ClickInPage(focused);
        ASSERT_EQ(focused->Text(), c.entered);
        messages.clear();
        StopAnswering(0);
        Settle();

        ASSERT_EQ(c.edit(), focused);
        EXPECT_EQ(focused->Text(), c.shown);
        const win::COLORREF face = vcl::ColorToRGB(vcl::clBtnFace);
        int edits = 0;
        for (vcl::TScrollBox* area : { main->sbMainArea, main->sbGlobalArea }) {
            for (int i = 0; i < area->ControlCount(); ++i) {
                auto* edit = dynamic_cast<skin::TsuiEdit*>(area->Controls(i));
                if (!edit)
                    continue;
                SCOPED_TRACE(edit->Text());
                ++edits;
                EXPECT_FALSE(edit->Enabled());
                // Inside the frame, right of any text.
                EXPECT_EQ(ShownOf(*main, *edit, { edit->ClientWidth() - 2, edit->ClientHeight() / 2 }).at, face);
            }
        }
        EXPECT_GT(edits, 0);
        const std::vector<skin::TsuiComboBox*> lists = shownLists();
        EXPECT_EQ(static_cast<int>(lists.size()), c.lists);
        for (skin::TsuiComboBox* combo : lists) {
            SCOPED_TRACE(combo->Text());
            EXPECT_FALSE(combo->Enabled());
            const win::COMBOBOXINFO parts = partsOf(*combo);
            const int middle = combo->ClientHeight() / 2;
            // Right of the text, and the line inside the frame.
            EXPECT_EQ(ShownOf(*main, *combo, { parts.rcItem.right - 2, middle }).at, face);
            EXPECT_EQ(ShownOf(*main, *combo, { 1, middle }).at, face);
            const ShownPixels button = ShownOf(*main, *combo, {}, parts.rcButton);
            ASSERT_EQ(activeButtons.count(combo), 1u);
            const ShownPixels& active = activeButtons.at(combo);
            EXPECT_GT(active.coloured, 0);
            EXPECT_EQ(button.coloured, 0);
            EXPECT_GT(button.darkest, active.darkest);
        }
        std::vector<std::string> met;
        const settings::TSettings& unit = Unit(0);
        for (int g = 0; g < unit.GetGroupCount(); ++g) {
            for (int i = 0; i < unit.GetGroup(g).GetSettingCount(); ++i) {
                const settings::TSetting& row = unit.GetGroup(g).GetSetting(i);
                std::string text;
                if (!ShownValue(row, text))
                    continue;
                met.push_back(row.GetName());
                vcl::TLabel* label = ValueLabelOf(row);
                if (!label || !label->Visible())
                    continue;
                SCOPED_TRACE(row.GetName() + " " + text);
                EXPECT_FALSE(label->Enabled());
                // Grey on the page's grey, never the black of a value that takes part.
                EXPECT_GT(ShownOf(*main, *label, {}).darkest, 0x60);
            }
        }
        for (const std::string& name : c.rows)
            EXPECT_NE(std::find(met.begin(), met.end(), name), met.end()) << name;
        units[0]->ClearFaults();
    }
}

} // namespace
} // namespace apptest
