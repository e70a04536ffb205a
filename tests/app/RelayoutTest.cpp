// A controller's page laid out again by a re-read, because a terminal unit came or went, while the
// user works in it: every control stays in its own row, and the focus stays in the row it was in.

#include "tests/app/AppFixture.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/base/VirtualKeys.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/SettingCheckBox.h"
#include "settings/SettingInt.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIEdit.h"

#include <functional>
#include <string>
#include <vector>

namespace apptest {
namespace {

// The AV400's coil that enables terminal unit n of controller 1.
constexpr int EnabledCoil(int unit) { return 1250 + unit - 1; }

class RelayoutTest : public AppFixture {
protected:
    // One AV400, whose controller 1 has terminal units 1 to 12, that page shown.
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnit(0, "AV400.map");
        CreateMain();
        main->Show();
        PressConnect(1);
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        ASSERT_TRUE(ReadAgainArmed());
        settings::TGroup& controller1 = Unit().GetGroup(1);
        ASSERT_EQ(controller1.GetControllerNumber(), 1);
        ASSERT_TRUE(controller1.GetButton());
        Click(controller1.GetButton());
        Settle();
        ASSERT_EQ(settings::TGroup::CurrentGroup(), &controller1);
        ASSERT_EQ(Rows().size(), 12u);
    }

    settings::TSettings& Unit() const { return main->UnitDevice(0)->GetSettings(); }
    std::vector<settings::TGroup*> Rows() const { return Unit().RowGroups(1); }

    settings::TSettingCheckBox& Box(int group, const std::string& name) const
    {
        return dynamic_cast<settings::TSettingCheckBox&>(*Unit().GetGroup(group).FindSettingByName(name));
    }
    // Terminal unit n of controller 1 is the copy with group number n.
    settings::TSettingCheckBox& Setback(int unit) const { return Box(unit, "Setback"); }

    // The units of controller 1 whose row is on the page, and those that have a row by the values.
    std::vector<int> UnitsOnPage() const
    {
        std::vector<int> shown;
        for (int unit = 1; unit <= settings::TGroup::kGroupsPerController; ++unit) {
            if (Setback(unit).GetBox())
                shown.push_back(unit);
        }
        return shown;
    }
    std::vector<int> UnitsWithARow() const
    {
        std::vector<int> rows;
        for (const settings::TGroup* group : Rows())
            rows.push_back(group->GetGroupNumber());
        return rows;
    }

    // The next re-read, up to its end: the window's refresh at the end shows what it read and lays
    // the page out again where the rows changed. Nothing here shows the page again, nor moves the
    // clock on to the re-read after it (whose start would).
    void RereadRows()
    {
        const devicelink::TRegisterDataStore* store = settings::RegisterStoreOf(0);
        ASSERT_TRUE(store);
        Reread();
        ASSERT_TRUE(store->IsTransferComplete());
        ASSERT_FALSE(store->HasFailed());
        // The end arms the next re-read and shows the values, in one turn of the window.
        EXPECT_EQ(UnitsOnPage(), UnitsWithARow());
    }

    // The control of the page that has the focus, by its row and setting.
    std::string Focused() const
    {
        const win::HWND focus = win::GetFocus();
        const auto has = [focus](vcl::TWinControl* control) { return control && control->Handle() == focus; };
        for (int unit = 1; unit <= settings::TGroup::kGroupsPerController; ++unit) {
            if (has(Setback(unit).GetBox()))
                return "unit " + std::to_string(unit) + "'s Setback";
        }
        if (has(Box(1, "Global Setback").GetBox()))
            return "Global Setback";
        if (has(dynamic_cast<settings::TSettingInt&>(*Unit().GetGroup(1).FindSettingByName("Poll Interval")).GetEdit()))
            return "Poll Interval";
        return "a control of no row";
    }

    // Tab, or Shift+Tab, as the user presses it, up to the focus change it makes.
    void PressTab(bool back)
    {
        const win::HWND from = win::GetFocus();
        if (back)
            win::InputKey(win::VK_SHIFT, true);
        PressKey(win::VK_TAB);
        if (back)
            win::InputKey(win::VK_SHIFT, false);
        EXPECT_TRUE(PumpUntil([from] { return win::GetFocus() != from; })) << "the focus stayed";
    }

    // Every row's Setback box lies in its row, in row order, and no two controls of the row area
    // that take clicks lie over one another.
    void ExpectEveryControlInItsRow() const
    {
        const vcl::TScrollBox* area = main->sbMainArea;
        // The area moves its controls as it scrolls.
        const int scrolled = area->VertScrollBar()->Position();
        const std::vector<settings::TGroup*> rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const skin::TsuiCheckBox* box = Setback(rows[i]->GetGroupNumber()).GetBox();
            ASSERT_TRUE(box) << "unit " << rows[i]->GetGroupNumber();
            EXPECT_EQ(box->Top() + scrolled,
                settings::TGroup::kFirstRowTop + static_cast<int>(i) * settings::TGroup::kRowStep)
                << "unit " << rows[i]->GetGroupNumber();
        }
        // A row's labels may run into the next column.
        std::vector<const vcl::TWinControl*> shown;
        for (int i = 0; i < area->ControlCount(); ++i) {
            if (const auto* control = dynamic_cast<const vcl::TWinControl*>(area->Controls(i)); control && control->Visible())
                shown.push_back(control);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const vcl::TWinControl* a = shown[i];
                const vcl::TWinControl* b = shown[j];
                const bool apart = a->Left() + a->Width() <= b->Left() || b->Left() + b->Width() <= a->Left()
                    || a->Top() + a->Height() <= b->Top() || b->Top() + b->Height() <= a->Top();
                EXPECT_TRUE(apart) << "controls at " << a->Left() << "," << a->Top() + scrolled << " and "
                                   << b->Left() << "," << b->Top() + scrolled << " overlap";
            }
        }
    }
};

// The user toggles a unit's Setback box and stays in it while units come and go, above the row
// and the row's own: the box keeps its toggle and the focus and goes with its row; clicks on it
// and on the next unit's box reach the box clicked. A row whose unit went stays until the user
// leaves it.
TEST_F(RelayoutTest, ARowInUseMovesWithItsRowAndLeavesTheOtherRowsTheirClicks)
{
    struct Case {
        const char* what;
        int coil;
        bool on;
        std::size_t rows; // the page's rows while the box is in use
        std::size_t rowsAfter; // and once the user has left it
    };
    const std::vector<Case> cases {
        { "unit 3 goes", EnabledCoil(3), false, 11, 11 },
        { "unit 3 comes back", EnabledCoil(3), true, 12, 12 },
        { "unit 10 itself goes", EnabledCoil(10), false, 12, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings::TSettingCheckBox& setback10 = Setback(10);
        skin::TsuiCheckBox* box = setback10.GetBox();
        ASSERT_TRUE(box);
        const bool was = setback10.GetValue() != 0;
        ClickInPage(box);
        ASSERT_EQ(win::GetFocus(), box->Handle());
        ASSERT_NE(box->Checked(), was);

        units[0]->SetCoil(c.coil, c.on);
        RereadRows();
        EXPECT_EQ(Rows().size(), c.rows);
        ASSERT_EQ(setback10.GetBox(), box);
        EXPECT_EQ(win::GetFocus(), box->Handle());
        EXPECT_NE(box->Checked(), was);
        ExpectEveryControlInItsRow();

        // A click on the box reaches the box, not another unit's: it toggles back, and again.
        skin::TsuiCheckBox* next = Setback(11).GetBox();
        ASSERT_TRUE(next);
        ClickInPage(box);
        EXPECT_EQ(win::GetFocus(), box->Handle());
        EXPECT_EQ(box->Checked(), was);
        EXPECT_FALSE(next->Checked());
        ClickInPage(box);
        ASSERT_NE(box->Checked(), was);

        // The click meant for unit 11 reaches unit 11's box; leaving unit 10's takes its toggle.
        ClickInPage(next);
        EXPECT_EQ(win::GetFocus(), next->Handle());
        EXPECT_TRUE(next->Checked());
        EXPECT_NE(setback10.GetValue() != 0, was);
        // Again: unit 11 stays as it was.
        ClickInPage(next);
        EXPECT_FALSE(next->Checked());

        RereadRows();
        EXPECT_EQ(Rows().size(), c.rowsAfter);
        ExpectEveryControlInItsRow();
        EXPECT_EQ(Setback(11).GetValue(), 0);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A control that has the focus but is not in use is made anew when the page is laid out again:
// the focus goes to the same row's new control, in the live-status rows and in the strip, and
// stays with the window when the row went.
TEST_F(RelayoutTest, APageLaidOutAgainGivesTheFocusBackToTheSameRowsControl)
{
    struct Case {
        const char* what;
        std::function<settings::TSettingCheckBox&()> focused;
        int coil;
        bool on;
        bool rowStays;
    };
    const std::vector<Case> cases {
        { "a row's box, a unit above goes", [this]() -> auto& { return Setback(10); }, EnabledCoil(3), false, true },
        { "a row's box, a unit above comes", [this]() -> auto& { return Setback(10); }, EnabledCoil(3), true, true },
        { "the strip's box, a unit below comes", [this]() -> auto& { return Box(1, "Global Setback"); },
            EnabledCoil(13), true, true },
        { "a row's box, its unit goes", [this]() -> auto& { return Setback(12); }, EnabledCoil(12), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings::TSettingCheckBox& setting = c.focused();
        skin::TsuiCheckBox* box = setting.GetBox();
        ASSERT_TRUE(box);
        // Twice: the box has the focus and its value as it was.
        ClickInPage(box);
        ClickInPage(box);
        ASSERT_EQ(win::GetFocus(), box->Handle());
        ASSERT_FALSE(setting.IsBeingEdited());
        const std::size_t rows = Rows().size();

        units[0]->SetCoil(c.coil, c.on);
        RereadRows();
        ASSERT_NE(Rows().size(), rows);
        if (c.rowStays) {
            ASSERT_TRUE(setting.GetBox());
            EXPECT_EQ(win::GetFocus(), setting.GetBox()->Handle());
        } else {
            EXPECT_FALSE(setting.GetBox());
            EXPECT_EQ(win::GetFocus(), main->Handle());
        }
        ExpectEveryControlInItsRow();
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The user toggles a unit's Setback box, or the strip's, and stays in it while the page is laid
// out again; Tab or Shift+Tab then goes on to the next or the previous control, as on a page never
// laid out again, and back, and the page stays where the user scrolled it.
TEST_F(RelayoutTest, TabAndShiftTabFromARowKeptInUseGoOnInTheOrderOfTheRows)
{
    // A window low enough that unit 10's row lies below the first screenful of rows.
    main->SetHeight(main->Height() - 250);
    const auto setback = [this](int unit) { return [this, unit] { return Setback(unit).GetBox(); }; };
    struct Case {
        const char* what;
        std::function<vcl::TWinControl*()> kept;
        int coil;
        bool on;
        bool back; // Shift+Tab
        const char* reached;
    };
    const std::vector<Case> cases {
        { "a row, unit 3 goes, Tab", setback(10), EnabledCoil(3), false, false, "unit 11's Setback" },
        { "a row, unit 3 comes back, Shift+Tab", setback(8), EnabledCoil(3), true, true, "unit 7's Setback" },
        { "the strip, unit 3 goes, Shift+Tab", [this] { return Box(1, "Global Setback").GetBox(); }, EnabledCoil(3),
            false, true, "Poll Interval" },
        { "a row, a unit below goes, Tab", setback(9), EnabledCoil(12), false, false, "unit 10's Setback" },
    };
    const vcl::TScrollBox* area = main->sbMainArea;
    // Each case toggles a box not toggled before: a toggle taken earlier is in the image only, and
    // the re-read brings back the unit's value, which a second toggle would match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vcl::TWinControl* kept = c.kept();
        ASSERT_TRUE(kept);
        ClickInPage(kept);
        ASSERT_EQ(win::GetFocus(), kept->Handle());
        const int place = area->VertScrollBar()->Position();
        ASSERT_GT(place, 0) << "the rows do not scroll";
        const std::size_t rows = Rows().size();

        units[0]->SetCoil(c.coil, c.on);
        RereadRows();
        ASSERT_NE(Rows().size(), rows);
        ASSERT_EQ(c.kept(), kept) << "the control in use stays";
        ASSERT_EQ(win::GetFocus(), kept->Handle());
        EXPECT_EQ(area->VertScrollBar()->Position(), place);

        PressTab(c.back);
        EXPECT_EQ(Focused(), c.reached);
        // The page follows the focus by a row at most, not back to the top.
        EXPECT_NEAR(area->VertScrollBar()->Position(), place, settings::TGroup::kRowStep);
        PressTab(!c.back);
        EXPECT_EQ(win::GetFocus(), kept->Handle());
        EXPECT_NEAR(area->VertScrollBar()->Position(), place, settings::TGroup::kRowStep);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace apptest
