#include "settings/Group.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/ScrollBox.h"
#include "skin/SUIButton.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/base/SystemMetrics.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDown.h"
#include "skin/SUIComboBox.h"
#include "settings/SettingInt.h"
#include "settings/SettingLabel.h"
#include "settings/SettingSectionLabel.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/settings/DefinitionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace settings {
namespace {

using settingstest::TBoundStore;
using settingstest::TDefinition;
using settingstest::TRecordedMessages;

const char* const kPlainAndRepeated
    = "<group name=\"Unit\" description=\"Unit set-up\">"
      "<setting name=\"Status\" value_type=\"label\" default=\"0\" register=\"0\" type=\"holding_register\" XOffset=\"10\" YOffset=\"5\"/>"
      "</group>"
      "<group name=\"Group\" description=\"Terminal units\">"
      "<setting name=\"Inlet Temp\" value_type=\"label\" default=\"0\" register=\"102\" type=\"holding_register\" offset=\"4\" label=\"false\" value_offset=\"40\" value_text=\"C\" XOffset=\"355\"/>"
      "<setting name=\"Device Enabled\" value_type=\"label\" default=\"1\" register=\"1250\" type=\"holding_register\" offset=\"1\" visible=\"false\"/>"
      "<setting name=\"Poll Interval\" value_type=\"label\" default=\"5\" register=\"60\" type=\"holding_register\" value_text=\"s\" XOffset=\"10\"/>"
      "</group>";

TEST(Group, RepeatedGroupBecomesFiveControllersOfFiftyCopies)
{
    const int firstGroupId = TGroup::NextGroupId();
    TDefinition def(kPlainAndRepeated, 1);
    TSettings& s = def.Settings();
    ASSERT_EQ(s.GetGroupCount(), 251);

    const TGroup& plain = s.GetGroup(0);
    EXPECT_EQ(plain.GetName(), "Unit");
    EXPECT_EQ(plain.GetDescription(), "Unit set-up");
    EXPECT_EQ(plain.GetControllerNumber(), 0);
    EXPECT_EQ(plain.GetCopyNumber(), 0);
    EXPECT_EQ(plain.GetGroupId(), firstGroupId);

    for (int i = 1; i <= 250; ++i) {
        const TGroup& copy = s.GetGroup(i);
        const int c = (i - 1) / 50 + 1, g = (i - 1) % 50 + 1;
        ASSERT_EQ(copy.GetControllerNumber(), c);
        ASSERT_EQ(copy.GetGroupNumber(), g);
        ASSERT_EQ(copy.GetCopyNumber(), g);
        ASSERT_EQ(copy.GetName(), "Q70 " + std::to_string(c));
        ASSERT_EQ(copy.GetDescription(), copy.GetName());
        ASSERT_EQ(copy.GetGroupId(), firstGroupId + i);
        ASSERT_EQ(copy.GetPortIndex(), 1);
        const auto* label = dynamic_cast<const TSettingSectionLabel*>(&copy.GetSetting(0));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->GetName(), "Group " + std::to_string(g));
        ASSERT_EQ(label->GetDeviceIndex(), 1);
        ASSERT_EQ(label->GetSequenceId(), 0);
        ASSERT_EQ(label->GetRegister(), 0);
    }
    // Copy 7 of controller 2 uses group index 56.
    EXPECT_EQ(s.GetGroup(57).GetSetting(1).GetRegister(), 103 + 4 * 56);
    EXPECT_THROW(s.GetGroup(0).GetSetting(1), std::out_of_range);
    EXPECT_THROW(s.GetGroup(0).GetSetting(-1), std::out_of_range);
}

TEST(Group, PrefixingTwiceKeepsOnePrefix)
{
    TDefinition def(kPlainAndRepeated, 0);
    TSettings& s = def.Settings();
    s.PrefixGroupNames("COM0");
    s.PrefixGroupNames("Tavrinox");
    EXPECT_EQ(s.GetGroup(0).GetName(), "Tavrinox Unit");
    EXPECT_EQ(s.GetGroup(57).GetName(), "Tavrinox Q70 2");
    EXPECT_EQ(s.GetGroup(57).GetSetting(0).GetName(), "Tavrinox Group 7");
    // Ordinary settings keep their names.
    EXPECT_EQ(s.GetGroup(57).GetSetting(1).GetName(), "Inlet Temp");
    // A port without a device name shows the names as they are, with no leading blank.
    s.PrefixGroupNames("");
    EXPECT_EQ(s.GetGroup(0).GetName(), "Unit");
    EXPECT_EQ(s.GetGroup(57).GetName(), "Q70 2");
    EXPECT_EQ(s.GetGroup(57).GetSetting(0).GetName(), "Group 7");
}

TEST(Group, ExclusionCheckAndPartnerNames)
{
    TRecordedMessages messages;
    TDefinition def("<group name=\"R\" description=\"d\">"
                    "<setting name=\"Relay 1\" value_type=\"label\" default=\"0\" register=\"1\" type=\"holding_register\" exclusiongroup=\"1\" excludeallowed=\"0\"/>"
                    "<setting name=\"Relay 2\" value_type=\"label\" default=\"0\" register=\"2\" type=\"holding_register\" exclusiongroup=\"1\" excludeallowed=\"0\"/>"
                    "<setting name=\"Relay 3\" value_type=\"label\" default=\"0\" register=\"3\" type=\"holding_register\" exclusiongroup=\"1\" excludeallowed=\"0\"/>"
                    "<setting name=\"Other\" value_type=\"label\" default=\"0\" register=\"4\" type=\"holding_register\" exclusiongroup=\"2\"/>"
                    "</group>",
        0);
    TSettings& s = def.Settings();
    def.Setting(0, 1).SetValue(2);
    def.Setting(0, 2).SetValue(0);
    def.Setting(0, 3).SetValue(3);
    const TSetting& relay1 = def.Setting(0, 0);

    EXPECT_TRUE(s.CheckExclusion(relay1, 1, true));
    EXPECT_TRUE(s.CheckExclusion(relay1, 3, true)) << "another exclusion group does not count";
    def.Setting(0, 1).SetValue(0);
    EXPECT_TRUE(s.CheckExclusion(relay1, 0, true)) << "the shared value always passes";
    def.Setting(0, 1).SetValue(2);
    EXPECT_TRUE(messages.texts.empty());

    EXPECT_FALSE(s.CheckExclusion(relay1, 2, false));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(s.CheckExclusion(relay1, 2, true));
    ASSERT_EQ(messages.texts.size(), 1u);
    // Every other member is named, whatever its value.
    EXPECT_EQ(messages.texts[0],
        "This setting is mutually exclusive and can not share the same value\nas the following settings:\n\n"
        " \u2022 Relay 2\n \u2022 Relay 3\n\nPlease choose another value that is not being used.");
    EXPECT_TRUE(messages.errorsWithOk);
}

TEST(Group, FindSettingByNameTakesTheFirstGroupThatHasIt)
{
    TDefinition def(kPlainAndRepeated, 0);
    TSettings& s = def.Settings();
    EXPECT_EQ(&s.FindSettingByName("Inlet Temp"), &def.Setting(1, 1));
    EXPECT_EQ(&s.FindSettingByName("Status"), &def.Setting(0, 0));
    EXPECT_EQ(s.GetGroup(3).FindSettingByName("status"), nullptr);
}

// A page on a headless screen: the main window's row area and device-wide area.
class GroupPage : public paneltest::ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        form->SetBounds(0, 0, 1000, 700);
        rowArea = vcl::Create<vcl::TScrollBox>(form);
        rowArea->SetParent(form);
        rowArea->SetBounds(0, 100, 1000, 600);
        wideArea = vcl::Create<vcl::TScrollBox>(form);
        wideArea->SetParent(form);
        wideArea->SetBounds(0, 0, 1000, 100);
    }
    void TearDown() override
    {
        TGroup::ClearCurrentGroup();
        ContainerTest::TearDown();
    }

    void Attach(TSettings& s)
    {
        s.SetRowArea(rowArea);
        s.SetDeviceWideArea(wideArea);
    }

    vcl::TScrollBox* rowArea = nullptr;
    vcl::TScrollBox* wideArea = nullptr;
};

TEST_F(GroupPage, RowsOfOneControllerSkipDisabledCopies)
{
    TBoundStore bound(0);
    TDefinition def(kPlainAndRepeated, 0);
    TSettings& s = def.Settings();
    Attach(s);
    s.RequestAllRegisters();
    auto& store = bound.Store();
    for (int copy = 0; copy < 250; ++copy) {
        store.SetHoldingRegister(103 + 4 * copy, static_cast<uint16_t>(60 + copy % 10));
        // Copies 2 and 4 of controller 2 are disabled.
        store.SetHoldingRegister(1251 + copy, copy == 51 || copy == 53 ? 0 : 1);
    }
    store.SetHoldingRegister(61, 5);
    TGroup& controller2 = s.GetGroup(51);
    // The values come from the store on the click (the store is not marked complete here, so the
    // copies are read directly).
    for (int i = 0; i < s.GetGroupCount(); ++i)
        s.GetGroup(i).RereadAll();
    controller2.ButtonClick();
    EXPECT_EQ(TGroup::CurrentGroup(), &controller2);

    // Eight bold headers at top 30.
    const int lefts[] = { 35, 155, 255, 355, 455, 555, 675, 810 };
    for (int i = 0; i < TGroup::kHeaderCount; ++i) {
        vcl::TLabel* h = controller2.GetHeaderLabel(i);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->Left(), lefts[i]);
        EXPECT_EQ(h->Top(), 30);
        EXPECT_TRUE(h->Visible());
        EXPECT_TRUE(h->Font()->Style().Contains(vcl::fsBold));
    }
    EXPECT_EQ(controller2.GetHeaderLabel(0)->Caption(), "Group");
    EXPECT_EQ(controller2.GetHeaderLabel(7)->Caption(), "Unit Flags");

    // Rows from 70, every 40 pixels, copies 52 and 54 left out.
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 51; i <= 100; ++i) {
        auto& label = dynamic_cast<TSettingSectionLabel&>(s.GetGroup(i).GetSetting(0));
        if (label.GetLabel())
            rows.emplace_back(label.GetLabel()->Caption(), label.GetLabel()->Top());
        EXPECT_EQ(label.GetLabel() != nullptr, i != 52 && i != 54) << i;
    }
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[0], (std::pair<std::string, int> { "Group 1", 70 }));
    EXPECT_EQ(rows[1], (std::pair<std::string, int> { "Group 3", 110 }));
    EXPECT_EQ(rows[2], (std::pair<std::string, int> { "Group 5", 150 }));
    EXPECT_EQ(rows.back().second, 70 + 47 * 40);
    auto& inlet = dynamic_cast<TSettingLabel&>(s.GetGroup(53).GetSetting(1));
    ASSERT_NE(inlet.GetValueLabel(), nullptr);
    EXPECT_EQ(inlet.GetValueLabel()->Parent(), rowArea);
    EXPECT_EQ(inlet.GetValueLabel()->Left(), 355);
    EXPECT_EQ(inlet.GetValueLabel()->Top(), 110);
    EXPECT_EQ(inlet.GetValueLabel()->Caption(), std::to_string(60 + 52 % 10 - 40) + " C");
    EXPECT_EQ(s.GetGroup(1).GetSetting(0).GetCaptionLabel(), nullptr) << "controller 1 is not on the page";

    // The not-indexed setting of the clicked copy goes to the device-wide area at top 5.
    auto& poll = dynamic_cast<TSettingLabel&>(controller2.GetSetting(3));
    ASSERT_NE(poll.GetValueLabel(), nullptr);
    EXPECT_EQ(poll.GetValueLabel()->Parent(), wideArea);
    EXPECT_EQ(poll.GetValueLabel()->Top(), 5);
    EXPECT_EQ(poll.GetCaptionLabel()->Left(), 10);
    EXPECT_EQ(poll.GetValueLabel()->Caption(), "5 s");

    // Another page releases this one.
    s.GetGroup(0).ButtonClick();
    EXPECT_EQ(TGroup::CurrentGroup(), &s.GetGroup(0));
    EXPECT_EQ(controller2.GetHeaderLabel(0), nullptr);
    EXPECT_EQ(inlet.GetValueLabel(), nullptr);
    EXPECT_EQ(poll.GetValueLabel(), nullptr);
    // A plain group has no rows of its own: its page is its device-wide settings, with no column
    // headings over them.
    for (int i = 0; i < TGroup::kHeaderCount; ++i)
        EXPECT_EQ(s.GetGroup(0).GetHeaderLabel(i), nullptr) << i;
    auto& status = dynamic_cast<TSettingLabel&>(s.GetGroup(0).GetSetting(0));
    ASSERT_NE(status.GetValueLabel(), nullptr);
    EXPECT_EQ(status.GetValueLabel()->Parent(), wideArea);
    EXPECT_EQ(status.GetValueLabel()->Top(), 10);
}

// The date's two boxes show the longest month and a two-digit day beside their drop arrows (the
// combo box keeps 3 pixels on either side of its text), and end where a 140-pixel entry box ends.
TEST_F(GroupPage, DateBoxesHoldTheirLongestTextBesideTheDropArrow)
{
    TDefinition def("<group name=\"Unit\" description=\"d\">"
                    "<setting name=\"Commissioning Date\" value_type=\"date\" register=\"16\" type=\"holding_register\" XOffset=\"10\"/>"
                    "</group>",
        0);
    auto& date = dynamic_cast<TSettingDate&>(def.Setting(0, 0));
    int top = 5;
    date.CreateControls(wideArea, 0, top);
    skin::TsuiComboBox* month = date.GetCombo(0);
    skin::TsuiComboBox* day = date.GetCombo(1);
    ASSERT_NE(month, nullptr);
    ASSERT_NE(day, nullptr);
    const auto measure = vcl::MakeOwned<vcl::TBitmap>();
    vcl::TCanvas* canvas = measure->Canvas();
    const int arrow = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const struct {
        skin::TsuiComboBox* box;
        const char* longest;
    } cases[] = { { month, "September" }, { day, "31" } };
    for (const auto& c : cases) {
        canvas->Font()->Assign(c.box->Font());
        EXPECT_GE(c.box->Width() - 2 - arrow - 1 - 3 - 3, canvas->TextWidth(c.longest)) << c.longest;
    }
    EXPECT_EQ(month->Left(), 110);
    EXPECT_GT(day->Left(), month->Left() + month->Width());
    EXPECT_EQ(day->Left() + day->Width(), 110 + 140);
    date.DestroyControls();
}

TEST_F(GroupPage, FreeingTheAreaFirstLeavesNoDanglingControl)
{
    TDefinition def(kPlainAndRepeated, 0);
    TSettings& s = def.Settings();
    Attach(s);
    s.GetGroup(1).ButtonClick();
    vcl::Free(rowArea);
    rowArea = nullptr;
    EXPECT_EQ(s.GetRowArea(), nullptr);
    s.GetGroup(0).ButtonClick(); // releases controls that the area already freed
    EXPECT_EQ(s.GetGroup(1).GetHeaderLabel(0), nullptr);
}

TEST_F(GroupPage, SelectorsForEachPageTheFirstClickedOncePerRun)
{
    TSettings::ResetFirstSelection();
    TDefinition port0(kPlainAndRepeated, 0);
    TDefinition port1(kPlainAndRepeated, 1);
    Attach(port0.Settings());
    Attach(port1.Settings());
    auto* selectors = vcl::Create<vcl::TScrollBox>(form);
    selectors->SetParent(form);
    port0.Settings().SetSelectorArea(selectors);

    port0.Settings().CreateGroupSelectors(selectors);
    port1.Settings().CreateGroupSelectors(selectors);
    // One selector per controller page, none for the plain group; only the very first is clicked.
    EXPECT_EQ(TGroup::CurrentGroup(), &port0.Group(1));
    EXPECT_EQ(port0.Group(0).GetButton(), nullptr);
    for (int port = 0; port < 2; ++port) {
        TSettings& s = (port == 0 ? port0 : port1).Settings();
        for (int c = 0; c < 5; ++c) {
            skin::TsuiImageButton* b = s.GetGroup(1 + 50 * c).GetButton();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Left(), 4);
            EXPECT_EQ(b->Top(), 32 + 40 * c + 200 * port);
            EXPECT_EQ(b->Width(), 200);
            EXPECT_EQ(b->Height(), 32);
            EXPECT_EQ(b->Caption(), FitCaption("Q70 " + std::to_string(c + 1)));
            EXPECT_EQ(b->Caption().rfind("Q70 " + std::to_string(c + 1), 0), 0u);
            EXPECT_EQ(b->PicNormal()->Width(), 200);
            // The hot look is the pressed one's picture.
            EXPECT_EQ(b->PicMouseOn()->Width(), b->PicMouseDown()->Width());
            EXPECT_EQ(b->PicMouseOn()->Height(), b->PicMouseDown()->Height());
            EXPECT_GT(b->PicMouseOn()->Height(), 0);
            EXPECT_EQ(s.GetGroup(2 + 50 * c).GetButton(), nullptr);
        }
    }
    // Padded with blanks to 140 pixels: a long name keeps its length.
    EXPECT_GT(FitCaption("Q70 1").size(), 5u);
    const std::string longName(60, 'W');
    EXPECT_EQ(FitCaption(longName), longName);

    // Clicking a selector shows its page.
    port1.Group(101).GetButton()->Click();
    EXPECT_EQ(TGroup::CurrentGroup(), &port1.Group(101));

    // The device's name arrives: the selectors are made again with it, once; each keeps its
    // button and place.
    skin::TsuiImageButton* second = port0.Group(51).GetButton();
    port0.Settings().PrefixGroupNames("Tavrinox");
    port0.Settings().PrefixGroupNames("Tavrinox");
    EXPECT_EQ(port0.Group(51).GetButton(), second);
    EXPECT_EQ(second->Caption(), FitCaption("Tavrinox Q70 2"));
    EXPECT_EQ(second->Top(), 32 + 40);
    EXPECT_TRUE(second->Visible());
    EXPECT_EQ(TGroup::CurrentGroup(), &port1.Group(101)) << "no second automatic click";

    port0.Settings().DestroyGroupSelectors();
    EXPECT_EQ(port0.Group(1).GetButton(), nullptr);
}

TEST_F(GroupPage, MissingPictureIsReportedOnceAndTheRowShownWithoutIt)
{
    TRecordedMessages messages;
    TDefinition def("<group name=\"Group\" description=\"d\">"
                    "<setting name=\"Mode\" value_type=\"drop_down_label\" register=\"101\" type=\"holding_register\" offset=\"4\" label=\"false\" UseImages=\"true\" XOffset=\"255\">"
                    "<ddvalue name=\"Off\" value=\"0\" ImagePath=\"images\\no_such.bmp\"/></setting>"
                    "</group>",
        0);
    Attach(def.Settings());
    def.Group(0).ButtonClick();
    def.Group(0).Redisplay();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("images/no_such.bmp"), std::string::npos);
    auto& mode = dynamic_cast<TSettingDropDown&>(def.Group(3).GetSetting(1));
    ASSERT_NE(mode.GetPicture(), nullptr);
    EXPECT_EQ(mode.GetPicture()->Left(), 255);
    EXPECT_EQ(mode.GetPicture()->Top(), 70 + 3 * 40);
}

// The re-read every 30 seconds lays the page out again; what the user is typing stays, and is
// taken when the edit is left.
TEST_F(GroupPage, RedisplayKeepsTheEditBeingTypedInto)
{
    TBoundStore bound(0);
    TRecordedMessages messages;
    TDefinition def("<group name=\"Unit\" description=\"d\">"
                    "<setting name=\"Deadband\" value_type=\"int\" register=\"48\" type=\"holding_register\" min=\"5\" max=\"50\" default=\"10\" value_text=\"C\" XOffset=\"10\" YOffset=\"5\"/>"
                    "<setting name=\"Delay\" value_type=\"int\" register=\"49\" type=\"holding_register\" min=\"0\" max=\"600\" default=\"120\" value_text=\"s\" XOffset=\"10\" YOffset=\"35\"/>"
                    "</group>",
        0);
    TSettings& s = def.Settings();
    Attach(s);
    s.RequestAllRegisters();
    bound.Store().SetHoldingRegister(49, 20);
    bound.Store().SetHoldingRegister(50, 120);
    TGroup& unit = s.GetGroup(0);
    unit.RereadAll();
    unit.ButtonClick();
    ShowAndPaint();

    auto& deadband = dynamic_cast<TSettingInt&>(unit.GetSetting(0));
    auto& delay = dynamic_cast<TSettingInt&>(unit.GetSetting(1));
    // What the user types: the edit's text, changed by the user.
    const auto type = [](skin::TsuiEdit* e, const std::string& text) {
        e->SetText(text);
        e->SetModified(true);
    };
    skin::TsuiEdit* edit = deadband.GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), "20 C");
    EXPECT_EQ(edit->Left(), 110);
    EXPECT_EQ(edit->Top(), 10);
    EXPECT_EQ(edit->Width(), 140);
    // The page shows before its values are read again: its int rows take no input until the read
    // that follows enables the groups, as the main window does when it ends.
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(delay.GetEdit()->ReadOnly());
    s.SetGroupsEnabled(true);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_FALSE(delay.GetEdit()->ReadOnly());
    edit->SetFocus();
    vcl::Application()->ProcessMessages();
    EXPECT_EQ(edit->Text(), "20") << "entering shows the bare number";
    type(edit, "33");

    // Meanwhile the unit's word changed and the worker read it.
    bound.Store().SetHoldingRegister(49, 25);
    unit.Redisplay();
    deadband.QueueRead();
    s.PollNext(1, nullptr);
    s.ReportCurrentStatus();
    s.SetGroupsEnabled(true);
    EXPECT_EQ(deadband.GetEdit(), edit) << "the edit stays";
    EXPECT_EQ(edit->Text(), "33") << "and so does the typed text";
    EXPECT_TRUE(edit->Focused());
    ASSERT_NE(delay.GetEdit(), nullptr);

    // Leaving the edit takes the entry and stores it.
    delay.GetEdit()->SetFocus();
    vcl::Application()->ProcessMessages();
    EXPECT_EQ(deadband.GetValue(), 33);
    std::vector<uint16_t> word(1);
    bound.Store().GetHoldingRegisters(49, word);
    EXPECT_EQ(word[0], 33);
    EXPECT_EQ(edit->Text(), "33 C");
    EXPECT_TRUE(messages.texts.empty());

    // A refused entry shows why and keeps the focus.
    type(delay.GetEdit(), "601");
    EXPECT_THROW(edit->SetFocus(), rtl::EAbort);
    vcl::Application()->ProcessMessages();
    EXPECT_EQ(messages.texts, (std::vector<std::string> { "The maximum value this setting can be is '600'" }));
    EXPECT_TRUE(delay.GetEdit()->Focused());
    EXPECT_EQ(delay.GetValue(), 120);

    // A page released while an entry is open takes the entry first.
    type(delay.GetEdit(), "300");
    s.GetGroup(0).ButtonClick();
    EXPECT_EQ(delay.GetValue(), 300);
}


// The page laid out again while the user is in one of a row's four address edits: every control
// of the row kept moves to its row's place in the tab order, which follows the rows down the page
// and each row from left to right, as on a page laid out once.
TEST_F(GroupPage, ARowKeptThroughALayoutTakesItsRowsPlaceInTheTabOrder)
{
    TBoundStore bound(0);
    TRecordedMessages messages;
    TDefinition def("<group name=\"Group\" description=\"Terminal units\">"
                    "<setting name=\"Device Enabled\" value_type=\"label\" default=\"1\" register=\"1250\" type=\"holding_register\" offset=\"1\" visible=\"false\"/>"
                    "<setting name=\"Gateway\" value_type=\"4PartID\" register=\"1401\" type=\"holding_register\" NumOfRegisters=\"2\" offset=\"2\" min=\"0\" max=\"255\" default=\"0\" value_text=\"(IP)\" label=\"false\"/>"
                    "<setting name=\"Delay\" value_type=\"int\" register=\"300\" type=\"holding_register\" offset=\"1\" min=\"0\" max=\"600\" default=\"120\" value_text=\"s\" label=\"false\" XOffset=\"500\"/>"
                    "</group>",
        0);
    TSettings& s = def.Settings();
    Attach(s);
    s.RequestAllRegisters();
    // Controller 1 has units 1 to 4.
    for (int copy = 0; copy < 250; ++copy)
        bound.Store().SetHoldingRegister(1251 + copy, copy < 4 ? 1 : 0);
    const auto reread = [&s] {
        for (int i = 0; i < s.GetGroupCount(); ++i)
            s.GetGroup(i).RereadAll();
    };
    reread();
    s.GetGroup(0).ButtonClick();
    ShowAndPaint();
    s.SetGroupsEnabled(true);

    // The user is in the second part of unit 3's address.
    auto& gateway3 = dynamic_cast<TSetting4PartID&>(*s.GetGroup(2).FindSettingByName("Gateway"));
    skin::TsuiEdit* part = gateway3.GetEdit(1);
    ASSERT_NE(part, nullptr);
    part->SetFocus();
    vcl::Application()->ProcessMessages();
    ASSERT_TRUE(gateway3.IsBeingEdited());

    // Unit 1 goes, then comes back: unit 3's row moves up a place and down again.
    for (const int enabled : { 0, 1 }) {
        SCOPED_TRACE(enabled);
        bound.Store().SetHoldingRegister(1251, static_cast<uint16_t>(enabled));
        reread();
        s.GetGroup(0).Redisplay();
        ASSERT_EQ(gateway3.GetEdit(1), part) << "the row in use stays";
        const int row = enabled ? 2 : 1;
        EXPECT_EQ(part->Top(), TGroup::kFirstRowTop + row * TGroup::kRowStep);

        std::vector<vcl::TWinControl*> order;
        rowArea->GetTabOrderList(order);
        std::erase_if(order, [this](const vcl::TWinControl* c) { return c->Parent() != rowArea; });
        // Where each control lies, (top, left), in tab order: three or four rows of an address
        // and a delay.
        std::vector<std::pair<int, int>> places;
        for (const vcl::TWinControl* c : order)
            places.emplace_back(c->Top(), c->Left());
        EXPECT_EQ(places.size(), (enabled ? 4u : 3u) * 5u);
        std::vector<std::pair<int, int>> reading = places;
        std::sort(reading.begin(), reading.end());
        EXPECT_EQ(places, reading);
        EXPECT_TRUE(part->Focused());
    }
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace settings
