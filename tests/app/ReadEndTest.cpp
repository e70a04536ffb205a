// The end of every read of a unit, as the user meets it: the shown page takes the values the read
// brought at once, so that it shows what Save writes; an edit the user is in but has not typed
// into follows the read, and leaving it stores nothing; what the user typed stays until taken.

#include "tests/app/AppFixture.h"

#include "app/About.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/base/VirtualKeys.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingCheckBox.h"
#include "settings/SettingDropDown.h"
#include "settings/SettingInt.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIComboBox.h"
#include "skin/SUIEdit.h"
#include "tests/app/ShownValue.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace apptest {
namespace {

// Duct Pressure Setpoint: register 4 of the unit, 50 Pa in the map.
constexpr int kDuctPressure = 4;
constexpr const char* kDuctPressureName = "Duct Pressure Setpoint";

class ReadEndTest : public AppFixture {
protected:
    // The rows below carry a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };

    void SetUp() override
    {
        AppFixture::SetUp();
        unit = &AddUnit(0, "AV400.map");
        CreateMain();
        main->Show();
        PressConnect(1);
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        ASSERT_TRUE(settings::TGroup::CurrentGroup());
        ASSERT_TRUE(ReadAgainArmed());
        dir = ::testing::TempDir() + "/readend-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        AppFixture::TearDown();
    }

    settings::TSettings& Unit() const { return main->UnitDevice(0)->GetSettings(); }
    template<class Kind> Kind& Setting(const std::string& name) const
    {
        return dynamic_cast<Kind&>(Unit().FindSettingByName(name));
    }
    std::string Shown(const std::string& name) const
    {
        std::string text;
        if (!ShownValue(Unit().FindSettingByName(name), text))
            return "(not on show)";
        return text;
    }
    skin::TsuiEdit* DuctPressureEdit() const { return Setting<settings::TSettingInt>(kDuctPressureName).GetEdit(); }

    // The Save command, the file dialog answered with a settings file: the value the file gives
    // the setting, or "(none)".
    std::string Saved(const std::string& name)
    {
        const std::string path = dir + "/unit.RUV";
        std::filesystem::remove(path);
        vcl::SetDialogResponder([&path](vcl::TCommonDialog& dialog) {
            dynamic_cast<vcl::TOpenDialog&>(dialog).SetFileName(path);
            return true;
        });
        main->tbSaveSettingsClick(nullptr);
        vcl::SetDialogResponder(nullptr);
        std::ifstream in(path);
        const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::smatch match;
        if (!std::regex_search(text, match, std::regex("name=\"" + name + "\" ID=\"[0-9]+\" value=\"(-?[0-9]+)\"")))
            return "(none)";
        return match[1];
    }

    void Leave()
    {
        PressKey(win::VK_TAB);
        Advance(0);
    }

    // Every holding-register word of the unit's settings where the image and the unit differ.
    std::vector<std::string> ImageAgainstUnit() const
    {
        std::vector<std::string> differences;
        const devicelink::TRegisterDataStore& store = *main->Store(0);
        for (int g = 0; g < Unit().GetGroupCount(); ++g) {
            const settings::TGroup& group = Unit().GetGroup(g);
            for (int i = 0; i < group.GetSettingCount(); ++i) {
                const settings::TSetting& s = group.GetSetting(i);
                const int span = s.RegisterSpan();
                if (span <= 0 || s.GetRegisterType() != settings::TRegisterType::HoldingRegister)
                    continue;
                std::vector<uint16_t> words(static_cast<size_t>(span));
                store.GetHoldingRegisters(s.GetRegister(), words);
                for (int w = 0; w < span; ++w) {
                    const int address = s.GetRegister() - 1 + w;
                    if (words[static_cast<size_t>(w)] != unit->Register(address))
                        differences.push_back(s.GetName() + ": register " + std::to_string(address) + " holds "
                            + std::to_string(words[static_cast<size_t>(w)]) + ", the unit "
                            + std::to_string(unit->Register(address)));
                }
            }
        }
        return differences;
    }

    // The user picks the Display Units selector's next item (m/sec to ft/min).
    void PickNextDisplayUnit()
    {
        skin::TsuiComboBox* combo = Setting<settings::TSettingDropDown>("Display Units").GetCombo();
        ASSERT_TRUE(combo);
        Click(combo);
        Advance(0);
        PressKey(win::VK_DOWN);
        PressKey(win::VK_RETURN);
        Advance(0);
    }

    testsupport::UnitSimulator* unit = nullptr;
    std::string dir;

    // The user clicks the logo and acts while the About box is open: the steps run in its modal
    // loop, the last one closes it.
    void WhileAboutIsOpen(std::vector<std::function<bool()>> steps)
    {
        steps.insert(steps.begin(), [] { return dynamic_cast<app::TfmAbout*>(vcl::Screen()->ActiveForm()) != nullptr; });
        WhileModal(std::move(steps));
        const win::POINT logo = main->Image1->ClientToScreen({ main->Image1->Width() / 2, main->Image1->Height() / 2 });
        win::InputMouseMove(logo);
        win::InputMouseButton(win::MouseButton::Left, true, logo);
        win::InputMouseButton(win::MouseButton::Left, false, logo);
        ASSERT_TRUE(PumpUntil([this] { return StepsDone(); }));
        vcl::Application()->OnIdle = nullptr;
        ASSERT_FALSE(stepsTimedOut);
        Advance(0);
    }
};

// What the user has done with Duct Pressure Setpoint when the unit is read again, and what its row
// shows and Save writes after that read and once the user has left the row.
TEST_F(ReadEndTest, AfterEveryReadThePageShowsWhatSaveWrites)
{
    struct Case {
        const char* what;
        std::function<void()> before; // the user, before the unit is read again
        uint16_t unitValue; // the unit's value at that read
        std::string shownAfterRead; // the row right after the read
        bool inTheEdit; // the edit still has the focus then
        std::string savedAfterRead;
        std::string shownAtEnd; // once the user has left the row
        std::string savedAtEnd;
    };
    const std::vector<Case> cases {
        { "changed at the unit's keypad", [] {}, 75, "75 Pa", false, "75", "75 Pa", "75" },
        { "typed, taken, then read again",
            [&] {
                ClickInPage(DuctPressureEdit());
                Retype("444");
             Advance(0);
                Leave();
                EXPECT_EQ(Shown(kDuctPressureName), "444 Pa");
                EXPECT_EQ(Saved(kDuctPressureName), "444");
            },
            50, "50 Pa", false, "50", "50 Pa", "50" },
        { "entered, not typed into", [&] { ClickInPage(DuctPressureEdit()); }, 75, "75", true, "75", "75 Pa", "75" },
        { "typed, not yet taken", [&] {
             ClickInPage(DuctPressureEdit());
             Retype("444");
             Advance(0);
         },
            75, "444", true, "75", "444 Pa", "444" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit holds 50 again, and the page shows it.
        unit->SetRegister(kDuctPressure, 50);
        Reread();
        ASSERT_EQ(Shown(kDuctPressureName), "50 Pa");
        c.before();
        unit->SetRegister(kDuctPressure, c.unitValue);
        Reread();
        skin::TsuiEdit* edit = DuctPressureEdit();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->Text(), c.shownAfterRead);
        EXPECT_EQ(win::GetFocus() == edit->Handle(), c.inTheEdit);
        EXPECT_EQ(Saved(kDuctPressureName), c.savedAfterRead);
        if (c.inTheEdit)
            Leave();
        EXPECT_EQ(Shown(kDuctPressureName), c.shownAtEnd);
        EXPECT_EQ(Saved(kDuctPressureName), c.savedAtEnd);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// An edit of each kind that takes typed input, entered but not typed into while the unit changes
// the value: the read's end shows the new value there as entering it does (the short form, all
// selected), and leaving the edit stores nothing: the image still holds what the unit holds. The
// last case rounds the value on display (ft/min of a word that holds m/sec): taking the shown
// text back would store another word.
TEST_F(ReadEndTest, AnEditEnteredButNotTypedIntoFollowsTheReadAndLeavingItStoresNothing)
{
    struct Case {
        const char* what;
        const char* setting;
        std::function<void()> first; // what the user does before, if anything
        std::function<skin::TsuiEdit*()> edit;
        std::vector<std::pair<int, uint16_t>> unitRegisters; // what the unit changes
        int unitCoil; // a coil the unit sets as well (-1 for none)
        std::string entered; // the edit after the read
        std::string shown; // the row once left
    };
    const std::vector<Case> cases {
        { "int", kDuctPressureName, {}, [&] { return DuctPressureEdit(); }, { { kDuctPressure, 75 } }, -1, "75", "75 Pa" },
        { "units", "Airflow Setpoint", {},
            [&] { return Setting<settings::TSettingUnits>("Airflow Setpoint").GetEdit(); }, { { 1, 300 } }, -1, "3.00",
            "3.00 m/sec" },
        { "password", "Service Password", {},
            [&] { return Setting<settings::TSettingPassword>("Service Password").GetEdit(); }, { { 13, 1234 } }, -1,
            "1234", "1234" },
        // 192.168.1.20 becomes 10.168.1.20: the first part is the high byte of register 15.
        { "address part", "Network Address", {},
            [&] { return Setting<settings::TSetting4PartID>("Network Address").GetEdit(0); },
            { { 15, (10 << 8) | 168 } }, -1, "10", "10.168.1.20" },
        { "time hours", "Occupied Start", {},
            [&] { return Setting<settings::TSettingTime>("Occupied Start").GetEdit(0); }, { { 18, 9 } }, -1, "9",
            "9:30 [x]" },
        { "units rounded on display", "Airflow Setpoint", [&] { PickNextDisplayUnit(); },
            [&] { return Setting<settings::TSettingUnits>("Airflow Setpoint").GetEdit(); }, {}, -1, "588",
            "588 ft/min" },
        // Controller 1's page; terminal unit 13 comes on line, so the page is laid out again with
        // a row more, around the edit the user is in.
        { "int, page laid out again", "Poll Interval",
            [&] {
                Click(Unit().GetGroup(1).GetButton());
                Advance(0);
                ASSERT_EQ(settings::TGroup::CurrentGroup(), &Unit().GetGroup(1));
            },
            [&] { return Setting<settings::TSettingInt>("Poll Interval").GetEdit(); }, { { 60, 7 } }, 1262, "7",
            "7 s" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.first)
            c.first();
        skin::TsuiEdit* edit = c.edit();
        ClickInPage(edit);
        for (const auto& [address, value] : c.unitRegisters)
            unit->SetRegister(address, value);
        if (c.unitCoil >= 0)
            unit->SetCoil(c.unitCoil, true);
        Reread();
        ASSERT_EQ(c.edit(), edit);
        EXPECT_EQ(win::GetFocus(), edit->Handle());
        EXPECT_EQ(edit->Text(), c.entered);
        // A text that stays the same keeps the caret where the click put it.
        if (!c.unitRegisters.empty()) {
            EXPECT_EQ(edit->SelStart(), 0);
            EXPECT_EQ(edit->SelLength(), static_cast<int>(c.entered.size()));
        }
        Leave();
        EXPECT_NE(win::GetFocus(), edit->Handle());
        EXPECT_EQ(Shown(c.setting), c.shown);
        EXPECT_EQ(ImageAgainstUnit(), std::vector<std::string> {});
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The user is in Duct Pressure Setpoint, clicks the logo and leaves the About box open while the
// unit is read again: the read shows the value in full there, as in any edit the user is not in.
// Closed with Esc, the box gives the focus back to the edit, which shows the value as entering it
// does (the short form, all selected): End, 0 and Tab then store ten times the value.
TEST_F(ReadEndTest, AnEditThatGetsTheFocusBackFromAModalBoxShowsItsEntryForm)
{
    struct Case {
        uint16_t unitValue; // the unit's value at the read while the box is open
        std::string shownUnderTheBox;
        std::string entry;
        int stored; // after End, 0 and Tab
    };
    for (const Case& c : { Case { 50, "50 Pa", "50", 500 }, Case { 40, "40 Pa", "40", 400 } }) {
        SCOPED_TRACE(c.unitValue);
        unit->SetRegister(kDuctPressure, 50);
        Reread();
        skin::TsuiEdit* edit = DuctPressureEdit();
        ClickInPage(edit);
        ASSERT_EQ(edit->Text(), "50");
        std::string underTheBox;
        WhileAboutIsOpen({
            [&] {
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                unit->SetRegister(kDuctPressure, c.unitValue);
                Advance(30000);
                return true;
            },
            [&] {
                // The read has ended (it arms the next one).
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                underTheBox = edit->Text();
                PressKey(win::VK_ESCAPE);
                return true;
            },
        });
        EXPECT_EQ(underTheBox, c.shownUnderTheBox);

        ASSERT_EQ(DuctPressureEdit(), edit);
        ASSERT_EQ(win::GetFocus(), edit->Handle());
        EXPECT_EQ(edit->Text(), c.entry);
        EXPECT_EQ(edit->SelStart(), 0);
        EXPECT_EQ(edit->SelLength(), static_cast<int>(c.entry.size()));
        PressKey(win::VK_END);
        PressKey('0');
        Leave();
        EXPECT_EQ(Setting<settings::TSettingInt>(kDuctPressureName).GetValue(), c.stored);
        EXPECT_EQ(Shown(kDuctPressureName), std::to_string(c.stored) + " Pa");
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The user is typing into a part of Occupied Start when the unit turns the time off (99:99): the
// read's end leaves that edit as the user has it, enabled, with what was typed, and the user
// types on; the rest of the row follows the read. Left, the time stays off, as the unit has it.
TEST_F(ReadEndTest, AReadThatTurnsATimeOffLeavesTheEditTheUserIsTypingInto)
{
    auto& time = Setting<settings::TSettingTime>("Occupied Start");
    for (const int part : { 0, 1 }) {
        SCOPED_TRACE(part);
        unit->SetRegister(18, 7);
        unit->SetRegister(19, 30);
        Reread();
        ASSERT_EQ(Shown("Occupied Start"), "7:30 [x]");
        skin::TsuiEdit* edit = time.GetEdit(part);
        skin::TsuiEdit* other = time.GetEdit(1 - part);
        ClickInPage(edit);
        Retype("1");
        Advance(0);
        unit->SetRegister(18, settings::TSettingTime::kDisabled);
        unit->SetRegister(19, settings::TSettingTime::kDisabled);
        Reread();
        ASSERT_EQ(time.GetEdit(part), edit);
        EXPECT_EQ(win::GetFocus(), edit->Handle());
        EXPECT_TRUE(edit->Enabled());
        EXPECT_EQ(edit->Text(), "1");
        EXPECT_EQ(other->Text(), "-");
        EXPECT_FALSE(other->Enabled());
        ASSERT_TRUE(time.GetEnableBox());
        EXPECT_FALSE(time.GetEnableBox()->Checked());
        PressKey('2');
        Advance(0);
        EXPECT_EQ(edit->Text(), "12");
        Leave();
        EXPECT_EQ(Shown("Occupied Start"), "-:- [ ]");
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Typing under a modal box, and what the file then holds.
class ReadUnderAModalBoxTest : public ReadEndTest {
protected:
    // The attribute of the setting's element in the file the last Save wrote, or "(none)".
    std::string SavedAttribute(const std::string& name, const std::string& attribute) const
    {
        std::ifstream in(dir + "/unit.RUV");
        const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::smatch match;
        if (!std::regex_search(text, match,
                std::regex("name=\"" + name + "\" ID=\"[0-9]+\"[^>]* " + attribute + "=\"(-?[0-9]+)\"")))
            return "(none)";
        return match[1];
    }
};

// The user types into an edit of each kind that takes typed input, does not leave it, and clicks
// the logo: the About box holds the focus while the unit changes the value and is read again.
// What was typed stays through that read, as it does while the edit holds the focus; closed with
// Esc, the box gives the focus back to the edit with the typed text, and Tab takes it. An edit
// entered but not typed into follows the read instead: the value in full under the box, as
// entering it shows it once the focus is back. In the last case the read brings a terminal unit
// on line, and the page is laid out again under the box around the row being typed into.
TEST_F(ReadUnderAModalBoxTest, WhatWasTypedSurvivesTheRead)
{
    using Registers = std::vector<std::pair<int, uint16_t>>;
    struct Case {
        const char* what;
        const char* setting;
        std::function<skin::TsuiEdit*()> edit;
        Registers before; // the unit's value when the user clicks the edit
        Registers atTheRead; // what the unit changes while the box is open
        int newUnit; // a terminal unit of controller 1 the unit brings on line as well (0: none)
        std::string typed; // "" for an edit entered but not typed into
        std::string underTheBox; // the edit once the read under the box has ended
        std::string back; // the edit with the focus back
        std::string shown; // the row once left
        const char* attribute; // of the setting in the saved file, and its value
        std::string saved;
    };
    auto ductPressureEdit = [&] { return DuctPressureEdit(); };
    auto airflowEdit = [&] { return Setting<settings::TSettingUnits>("Airflow Setpoint").GetEdit(); };
    auto hoursEdit = [&] { return Setting<settings::TSettingTime>("Occupied Start").GetEdit(0); };
    auto addressEdit = [&] { return Setting<settings::TSetting4PartID>("Network Address").GetEdit(0); };
    const Registers address { { 15, (192 << 8) | 168 }, { 16, (1 << 8) | 20 } };
    const std::vector<Case> cases {
        { "int", kDuctPressureName, ductPressureEdit, { { kDuctPressure, 50 } }, { { kDuctPressure, 75 } }, 0, "444",
            "444", "444", "444 Pa", "value", "444" },
        { "units", "Airflow Setpoint", airflowEdit, { { 1, 250 } }, { { 1, 300 } }, 0, "4", "4", "4", "4.00 m/sec",
            "value", "400" },
        { "time hours", "Occupied Start", hoursEdit, { { 18, 7 }, { 19, 30 } }, { { 18, 9 } }, 0, "11", "11", "11",
            "11:30 [x]", "Hour", "11" },
        // 192.168.1.20 becomes 10.168.1.20 at the unit; the user's 11 takes the first part.
        { "address part", "Network Address", addressEdit, address, { { 15, (10 << 8) | 168 } }, 0, "11", "11", "11",
            "11.168.1.20", "Address", std::to_string((11u << 24) | (168u << 16) | (1u << 8) | 20u) },
        { "int, not typed into", kDuctPressureName, ductPressureEdit, { { kDuctPressure, 50 } },
            { { kDuctPressure, 75 } }, 0, "", "75 Pa", "75", "75 Pa", "value", "75" },
        { "units, not typed into", "Airflow Setpoint", airflowEdit, { { 1, 250 } }, { { 1, 300 } }, 0, "",
            "3.00 m/sec", "3.00", "3.00 m/sec", "value", "300" },
        { "int, page laid out again", "Poll Interval",
            [&] { return Setting<settings::TSettingInt>("Poll Interval").GetEdit(); }, { { 60, 5 } }, { { 60, 7 } },
            13, "9", "9", "9", "9 s", "value", "9" },
    };
    // Terminal unit n of controller 1 is the copy with group number n; coil 1250 + n - 1 enables
    // it. Its row, when on the page, shows its Setback box.
    auto setback = [&](int terminalUnit) {
        return dynamic_cast<settings::TSettingCheckBox&>(*Unit().GetGroup(terminalUnit).FindSettingByName("Setback"))
            .GetBox();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Terminal units are on controller 1's page.
        if (c.newUnit > 0 && settings::TGroup::CurrentGroup() != &Unit().GetGroup(1)) {
            Click(Unit().GetGroup(1).GetButton());
            Advance(0);
            ASSERT_EQ(settings::TGroup::CurrentGroup(), &Unit().GetGroup(1));
        }
        for (const auto& [at, value] : c.before)
            unit->SetRegister(at, value);
        Reread();
        const vcl::TWeakLink<skin::TsuiEdit> edit(c.edit());
        ClickInPage(edit.Get());
        if (!c.typed.empty()) {
            Retype(c.typed);
            Advance(0);
        }
        // A control of another row: the page laid out again makes it anew.
        const auto rows = Unit().RowGroups(1).size();
        const vcl::TWeakLink<skin::TsuiCheckBox> otherRow(c.newUnit > 0 ? setback(2) : nullptr);
        if (c.newUnit > 0) {
            ASSERT_TRUE(otherRow);
            ASSERT_FALSE(setback(c.newUnit)) << "the new unit's row is on the page already";
        }
        std::string underTheBox;
        ASSERT_NO_FATAL_FAILURE(WhileAboutIsOpen({
            [&] {
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                for (const auto& [at, value] : c.atTheRead)
                    unit->SetRegister(at, value);
                if (c.newUnit > 0)
                    unit->SetCoil(1250 + c.newUnit - 1, true);
                Advance(30000);
                return true;
            },
            [&] {
                // The read has ended (it arms the next one).
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                underTheBox = edit ? edit->Text() : "(gone)";
                PressKey(win::VK_ESCAPE);
                return true;
            },
        }));
        EXPECT_EQ(underTheBox, c.underTheBox);
        if (c.newUnit > 0) {
            EXPECT_EQ(Unit().RowGroups(1).size(), rows + 1);
            EXPECT_TRUE(setback(c.newUnit)) << "the new unit has no row on the page";
            EXPECT_FALSE(otherRow) << "the other rows' controls were not made anew";
            EXPECT_TRUE(setback(2));
        }

        ASSERT_TRUE(edit);
        ASSERT_EQ(c.edit(), edit.Get());
        ASSERT_EQ(win::GetFocus(), edit->Handle());
        EXPECT_EQ(edit->Text(), c.back);
        if (c.typed.empty()) {
            EXPECT_EQ(edit->SelStart(), 0);
            EXPECT_EQ(edit->SelLength(), static_cast<int>(c.back.size()));
        }
        Leave();
        EXPECT_NE(win::GetFocus(), edit->Handle());
        EXPECT_EQ(Shown(c.setting), c.shown);
        Saved(c.setting);
        EXPECT_EQ(SavedAttribute(c.setting, c.attribute), c.saved);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The user types into an edit, does not leave it, and clicks the logo; the unit stops answering
// while the About box is open. The page then takes no input, and the edit closes as it does when
// the user is in it: what was typed goes, and the edit shows the row's value in full, disabled.
TEST_F(ReadUnderAModalBoxTest, AUnitThatStopsAnsweringClosesTheEditTypedInto)
{
    struct Case {
        const char* what;
        std::function<skin::TsuiEdit*()> edit;
        std::string shown; // the edit once the unit stopped answering
    };
    const std::vector<Case> cases {
        { "int", [&] { return DuctPressureEdit(); }, "50 Pa" },
        { "time hours", [&] { return Setting<settings::TSettingTime>("Occupied Start").GetEdit(0); }, "7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit->ClearFaults();
        if (main->lbConnectStatus->Caption() == "Disconnected.") {
            PressConnect(1);
            ASSERT_TRUE(ReadEnds());
            ASSERT_TRUE(PumpUntil([this] { return main->ReadAgainTimer->Enabled(); }));
        }
        unit->SetRegister(kDuctPressure, 50);
        unit->SetRegister(18, 7);
        unit->SetRegister(19, 30);
        Reread();
        const vcl::TWeakLink<skin::TsuiEdit> edit(c.edit());
        ClickInPage(edit.Get());
        Retype("12");
        Advance(0);
        ASSERT_NO_FATAL_FAILURE(WhileAboutIsOpen({
            [&] {
                if (!main->ReadAgainTimer->Enabled())
                    return false;
                unit->SetFault(testsupport::Fault(testsupport::Fault::Kind::Exception, 4));
                Advance(30000);
                return true;
            },
            [&] {
                // The unit is tried again a second later before it counts as gone.
                if (main->lbConnectStatus->Caption() != "Disconnected.") {
                    Advance(500);
                    return false;
                }
                PressKey(win::VK_ESCAPE);
                return true;
            },
        }));
        ASSERT_EQ(main->lbConnectStatus->Caption(), "Disconnected.");
        ASSERT_TRUE(edit);
        EXPECT_FALSE(edit->Enabled());
        EXPECT_NE(win::GetFocus(), edit->Handle());
        EXPECT_EQ(edit->Text(), c.shown);
    }
}

} // namespace
} // namespace apptest
