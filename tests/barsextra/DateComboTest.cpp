// The date routines and texts, the calendar's selection, the month list, the date navigator and
// the date combo, under the headless display with a fixed today (Thursday 12 March 2026).

#include "barsextra/dxBarDateRoutines.h"
#include "bars/dxBarComboControl.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Input.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "tests/barsextra/DateFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace barsextra::testing {
VCL_IMPLEMENT_CLASS(TRowBar)
namespace {

// The date fixture is used unchanged. The alias only names this group of tests.
class DateComboTest : public DateFixture { };

TEST_F(DateComboTest, CalendarRoutines)
{
    struct Change {
        int year, month, delta, toYear, toMonth;
    };
    for (const Change& c : { Change { 2026, 1, -1, 2025, 12 }, Change { 2026, 1, -13, 2024, 12 },
             Change { 2026, 3, 23, 2028, 2 }, Change { 2026, 12, 1, 2027, 1 }, Change { 2026, 5, -24, 2024, 5 } }) {
        int y = c.year, m = c.month;
        ChangeMonth(y, m, c.delta);
        // Year and month are folded into one number so a single comparison checks both. For
        // example, 2026-01 by -13 becomes 202412.
        EXPECT_EQ(y * 100 + m, c.toYear * 100 + c.toMonth) << c.year << "-" << c.month << " by " << c.delta;
    }
    struct Days {
        int year, month, days;
    };
    for (const Days& c : { Days { 2000, 2, 29 }, Days { 2024, 2, 29 }, Days { 1900, 2, 28 }, Days { 2026, 2, 28 },
             Days { 2026, 4, 30 }, Days { 2026, 12, 31 } })
        EXPECT_EQ(DaysPerMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    // CheckDay clamps the day into the month. Day 31 in February 2026 becomes 28, and day 0
    // becomes 1.
    EXPECT_EQ(CheckDay(2026, 2, 31), 28);
    EXPECT_EQ(CheckDay(2026, 2, 0), 1);
    EXPECT_EQ(CheckDay(2024, 2, 29), 29);
    EXPECT_EQ(GetDatePart(1, Day(2026, 3, 12)), 2026);
    EXPECT_EQ(GetDatePart(3, Day(2026, 3, 12)), 12);
    // Part 1 is the year and part 3 the day. Any part number outside those gives -1.
    EXPECT_EQ(GetDatePart(4, Day(2026, 3, 12)), -1);
    // A value a hair below midnight still counts as the next day, so the rounding in DateOf does
    // not drop it to 12 March.
    EXPECT_EQ(DateOf(Day(2026, 3, 12) + 1 - 1e-12), DateOf(Day(2026, 3, 13))) << "a hair below midnight";

    // Month steps stop at the calendar's ends.
    int y = 1, m = 1;
    // A step that would leave years 1 to 9999 returns false and leaves year and month as they
    // were, here 101.
    EXPECT_FALSE(StepMonthInRange(y, m, -1));
    EXPECT_EQ(y * 100 + m, 101);
    y = 9999, m = 12;
    EXPECT_FALSE(StepMonthInRange(y, m, 1));
    EXPECT_TRUE(StepMonthInRange(y, m, -12));
    // From December 9999, twelve months back stays in range: December 9998, folded as 999812.
    EXPECT_EQ(y * 100 + m, 999812);
}

TEST_F(DateComboTest, TextToDateReadsTheLocalesDates)
{
    // Unreadable and empty texts both give NullDate rather than failing.
    EXPECT_EQ(TextToDate("no date"), NullDate);
    EXPECT_EQ(TextToDate(""), NullDate);
    EXPECT_EQ(TextToDate("3/12/2026"), Day(2026, 3, 12));
    UseLocale("de_DE.utf8");
    // Under de_DE the dots separate fields, so "12.03.2026" and "12. 3. 2026" read the same.
    EXPECT_EQ(TextToDate("12.03.2026"), Day(2026, 3, 12)) << "dots read as blanks";
    EXPECT_EQ(TextToDate("12. 3. 2026"), Day(2026, 3, 12));
    EXPECT_EQ(DateToText(Day(2026, 3, 12)), "12.03.2026");
    EXPECT_EQ(DateToText(NullDate), "");
}

TEST_F(DateComboTest, ALongShortDateIsNotCutToNothing)
{
    rtl::LocaleInfo l = *rtl::CurrentLocale();
    // The quoted literal is copied into the text. "dd/mm/yyyy" gives 10 characters, plus the space
    // and 120 x's inside the quotes, which is the expected 11 + 120.
    l.shortDateFormat = "dd/mm/yyyy\" " + std::string(120, 'x') + "\"";
    UseLocale(l);
    const std::string text = DateToText(Day(2026, 3, 12));
    EXPECT_EQ(text.size(), 11u + 120u) << "the text longer than the usual buffer is written whole";
}

// Every 97th day of years 1 to 9999 goes to its text and back, with and without the day name.
TEST_F(DateComboTest, DateTextRoundTripInFourLocales)
{
    // A German locale whose format has blanks after the dots, to check that blanks round-trip too.
    rtl::LocaleInfo blanks = rtl::LocaleFromSystem("de_DE.utf8");
    blanks.shortDateFormat = "d. m. yyyy";
    const std::vector<std::pair<std::string, rtl::LocaleInfo>> locales = {
        { "en_US", rtl::LocaleFromSystem("en_US.utf8") },
        { "de_DE", rtl::LocaleFromSystem("de_DE.utf8") },
        { "fr_FR", rtl::LocaleFromSystem("fr_FR.utf8") },
        { "d. m. yyyy", blanks },
    };
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    for (const auto& [name, locale] : locales) {
        // The locale holds only for this pass of the loop.
        rtl::ScopedLocale scoped(locale);
        for (bool dayText : { true, false }) {
            combo->SetShowDayText(dayText);
            int failures = 0;
            // Day 97 steps cover the whole range quickly. A pass stops after five failures so one
            // broken locale does not flood the output.
            for (int64_t day = kdxBarMinDay; day <= kdxBarMaxDay && failures < 5; day += 97) {
                const TDateTime d = static_cast<TDateTime>(day);
                const std::string text = combo->GetDateText(d);
                if (text.empty() || combo->GetDateOfText(text) != d) {
                    ++failures;
                    ADD_FAILURE() << name << (dayText ? " with" : " without") << " day name: " << day << " -> \""
                                  << text << "\" -> " << combo->GetDateOfText(text);
                }
            }
        }
    }
}

TEST_F(DateComboTest, OnlyADayNameIsDroppedFromTheText)
{
    rtl::LocaleInfo blanks = rtl::LocaleFromSystem("de_DE.utf8");
    blanks.shortDateFormat = "d. m. yyyy";
    UseLocale(blanks);
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    struct Case {
        bool dayText;
        const char* text;
        TDateTime date;
    };
    // With the day name on, a leading name is dropped in either case ("Do" or "do"), and a text
    // without a name still reads. An unknown "Xy" makes the whole text unreadable.
    const Case cases[] = {
        { false, "12. 3. 2026", Day(2026, 3, 12) },
        { false, "12 3 2026", Day(2026, 3, 12) },
        { true, "Do 12. 3. 2026", Day(2026, 3, 12) },
        { true, "do 12 3 2026", Day(2026, 3, 12) },
        { true, "12. 3. 2026", Day(2026, 3, 12) },
        { true, "Xy 12. 3. 2026", NullDate },
    };
    for (const Case& c : cases) {
        combo->SetShowDayText(c.dayText);
        EXPECT_EQ(combo->GetDateOfText(c.text), c.date) << c.text;
    }
}

TEST_F(DateComboTest, TheFirstDayOfTheGridAndItsLastDay)
{
    struct Case {
        int localeFirstDay; // 6 Sunday, 0 Monday
        TDateTime month, firstCell, lastCell;
    };
    // The grid always shows 42 days. A month starting in the first column is preceded by a full
    // week: Sunday first, 1 March gives 22 February to 4 April.
    const Case cases[] = {
        // 1 March 2026 is a Sunday, 1 June 2026 a Monday.
        { 6, Day(2026, 3, 1), Day(2026, 2, 22), Day(2026, 4, 4) },
        { 0, Day(2026, 3, 1), Day(2026, 2, 23), Day(2026, 4, 5) },
        { 0, Day(2026, 6, 1), Day(2026, 5, 25), Day(2026, 7, 5) },
        { 6, Day(2026, 1, 20), Day(2025, 12, 28), Day(2026, 2, 7) },
    };
    for (const Case& c : cases) {
        FirstDay(c.localeFirstDay);
        // A fresh navigator per case so it picks up the first day set just before.
        auto* n = Navigator(nullptr, false);
        n->SetFirstDate(c.month);
        EXPECT_EQ(n->GetRealFirstDate(), c.firstCell);
        EXPECT_EQ(n->GetRealLastDate(), c.lastCell);
        // Cells (0,0) and (6,5) are the grid's corners, 7 columns by 6 rows.
        EXPECT_EQ(n->PosToDateTime(Cell(n, 0, 0)), c.firstCell);
        EXPECT_EQ(n->PosToDateTime(Cell(n, 6, 5)), c.lastCell);
        EXPECT_EQ(n->PosToDateTime({ 1, 1 }), NullDate) << "the header is no day";
        vcl::Free(n);
    }
    FirstDay(6);
    // Sunday first puts Wednesday in column 3.
    EXPECT_EQ(TdxBarDateNavigator::ColOfDate(Day(1800, 1, 1)), 3) << "1 January 1800 is a Wednesday";
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    // The day name is taken from the date itself, even two centuries back.
    EXPECT_EQ(combo->GetDateText(Day(1800, 1, 1)).substr(0, 4), "Wed ");
}

TEST_F(DateComboTest, NavigatorKeys)
{
    FirstDay(6);
    // Drop-down role: it has the keyboard navigation that the dialog role lacks.
    auto* n = Navigator(nullptr, true);
    struct Case {
        TDateTime shown, from;
        uint16_t key;
        vcl::TShiftState shift;
        TDateTime to, shows;
    };
    const vcl::TShiftState none {}, ctrl { vcl::ssCtrl }, ctrlShift { vcl::ssCtrl, vcl::ssShift };
    // Each case gives the shown month, the selected day, the key and shift, then the expected
    // selection and shown month. Home and End keep to the week and, with Ctrl, to the month. With
    // Ctrl and Shift, End goes to the week's last day. Up and Down move by seven days.
    const Case cases[] = {
        { Day(2026, 3, 1), Day(2026, 3, 3), win::VK_PRIOR, none, Day(2026, 2, 3), Day(2026, 1, 1) },
        { Day(2026, 3, 1), Day(2026, 4, 4), win::VK_RIGHT, none, Day(2026, 4, 5), Day(2026, 4, 1) },
        { Day(2026, 3, 1), Day(2026, 3, 11), win::VK_END, ctrlShift, Day(2026, 3, 14), Day(2026, 3, 1) },
        { Day(2026, 3, 1), Day(2026, 3, 11), win::VK_END, ctrl, Day(2026, 3, 31), Day(2026, 3, 1) },
        { Day(2026, 3, 1), Day(2026, 3, 11), win::VK_HOME, none, Day(2026, 3, 8), Day(2026, 3, 1) },
        { Day(2026, 3, 1), Day(2026, 3, 11), win::VK_HOME, ctrl, Day(2026, 3, 1), Day(2026, 3, 1) },
        { Day(2026, 1, 1), Day(2026, 1, 31), win::VK_NEXT, none, Day(2026, 2, 28), Day(2026, 2, 1) },
        { Day(2026, 3, 1), Day(2026, 3, 11), win::VK_UP, none, Day(2026, 3, 4), Day(2026, 3, 1) },
        { Day(2026, 3, 1), Day(2026, 3, 11), win::VK_DOWN, none, Day(2026, 3, 18), Day(2026, 3, 1) },
        // The calendar's ends hold.
        { Day(1, 1, 1), Day(1, 1, 1), win::VK_LEFT, none, Day(1, 1, 1), Day(1, 1, 1) },
        { Day(1, 1, 1), Day(1, 1, 5), win::VK_PRIOR, none, Day(1, 1, 5), Day(1, 1, 1) },
        { Day(9999, 12, 1), Day(9999, 12, 30), win::VK_DOWN, none, Day(9999, 12, 30), Day(9999, 12, 1) },
    };
    for (const Case& c : cases) {
        n->SetFirstDate(c.shown);
        n->SetSelStart(c.from);
        uint16_t key = c.key;
        n->KeyDown(key, c.shift);
        EXPECT_EQ(n->GetSelStart(), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(n->FirstDate(), c.shows) << "key " << c.key << " from " << c.from;
        // After every key exactly one day is selected.
        EXPECT_EQ(n->GetSelFinish(), n->GetSelStart()) << "one day is selected";
    }
    int changes = 0;
    n->OnDateTimeChanged = [&](rtl::TObject*) { ++changes; };
    uint16_t ret = win::VK_RETURN;
    // Enter reports the current date through OnDateTimeChanged once.
    n->KeyDown(ret, {});
    EXPECT_EQ(changes, 1);

    // In the dialog role the keys are the base's only.
    auto* dialog = Navigator(nullptr, false);
    dialog->SetSelStart(Day(2026, 3, 11));
    uint16_t right = win::VK_RIGHT;
    // In the dialog role an arrow key leaves the selection where it was.
    dialog->KeyDown(right, {});
    EXPECT_EQ(dialog->GetSelStart(), Day(2026, 3, 11));
}

TEST_F(DateComboTest, CalendarSelectionFollowsTheLeftButton)
{
    FirstDay(6);
    auto* n = Navigator(nullptr, false);
    n->SetFirstDate(Day(2026, 3, 1));
    n->SetSelStart(Day(2026, 3, 12));
    // Row 1 of March 2026 (Sunday first) runs from 1 to 7 March.
    Send(n, win::WM_RBUTTONDOWN, Cell(n, 2, 1), win::MK_RBUTTON);
    Send(n, win::WM_RBUTTONUP, Cell(n, 2, 1));
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 12)) << "a right press changes nothing";

    Send(n, win::WM_LBUTTONDOWN, Cell(n, 2, 1), win::MK_LBUTTON);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 3));
    Send(n, win::WM_MOUSEMOVE, Cell(n, 4, 2), win::MK_LBUTTON);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 12));
    Send(n, win::WM_MOUSEMOVE, Cell(n, 5, 3), win::MK_LBUTTON);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 20));
    // Outside the grid the selection returns to what it was before the press, 12 March.
    Send(n, win::WM_MOUSEMOVE, { -30, 40 }, win::MK_LBUTTON);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 12)) << "dragged out: the selection the press found";
    Send(n, win::WM_MOUSEMOVE, Cell(n, 1, 1), win::MK_LBUTTON);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 2));
    // A cancelled mode ends the press as a release outside.
    win::SendMessage(n->Handle(), win::WM_CANCELMODE, 0, 0);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 12));
    EXPECT_NE(win::GetCapture(), n->Handle());

    int changes = 0;
    n->OnDateTimeChanged = [&](rtl::TObject*) { ++changes; };
    Send(n, win::WM_LBUTTONDOWN, Cell(n, 3, 2), win::MK_LBUTTON);
    Send(n, win::WM_LBUTTONUP, Cell(n, 3, 2));
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 11));
    EXPECT_EQ(changes, 1);
    // The double-click message of the second press does not select, so 11 March stays.
    Send(n, win::WM_LBUTTONDBLCLK, Cell(n, 6, 4), win::MK_LBUTTON);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 11)) << "the second press of a double click selects nothing";
    Send(n, win::WM_LBUTTONUP, Cell(n, 6, 4));
    // A day of the next month shown in the grid is selected; the month stays.
    Send(n, win::WM_LBUTTONDOWN, Cell(n, 6, 5), win::MK_LBUTTON);
    Send(n, win::WM_LBUTTONUP, Cell(n, 6, 5));
    EXPECT_EQ(n->GetSelStart(), Day(2026, 4, 4));
    EXPECT_EQ(n->FirstDate(), Day(2026, 3, 1));

    // Cleared, the selection leaves the screen at once.
    const win::POINT cell = n->ClientToScreen(Cell(n, 6, 5));
    // A pixel just inside the cell's left part: half a column left of the point Cell gives, plus
    // one.
    const auto selectedPixel = display_->Snapshot()->At(cell.x - n->ColumnWidth() / 2 + 1, cell.y);
    n->SetSelStart(NullDate);
    // The pixel changes straight after SetSelStart, without a pump, so clearing repaints at once.
    EXPECT_NE(display_->Snapshot()->At(cell.x - n->ColumnWidth() / 2 + 1, cell.y), selectedPixel);
}

// The month list's scroll steps on the virtual clock, by the pointer's distance from the list.
TEST_F(DateComboTest, MonthListScrollsFasterFartherAway)
{
    // The virtual clock lets the test advance timers by exact milliseconds.
    win::UseVirtualClock(1000);
    auto* n = Navigator(nullptr, false);
    n->SetFirstDate(Day(2026, 3, 1));
    struct Case {
        int distance; // below the list; negative above
        int timerId;
        int interval;
        int step;
    };
    // Each case gives the distance, the timer id, the interval and the step. 5 px below gets timer
    // 6 at 500 ms, 12 px gets 7 at 250 ms, 30 px gets 8 at 100 ms, each one month down. 100 px
    // above gets timer 1 at 50 ms, one month up.
    const Case cases[] = { { 5, 6, 500, 1 }, { 12, 7, 250, 1 }, { 30, 8, 100, 1 }, { -100, 1, 50, -1 } };
    for (const Case& c : cases) {
        const win::POINT name = Centre(n->GetMonthNameRect());
        Send(n, win::WM_LBUTTONDOWN, name, win::MK_LBUTTON);
        TAMonthListBox* list = n->MonthList();
        ASSERT_TRUE(list);
        // March is shown, and the list opens with December 2025 on top, three rows above the
        // clicked month.
        EXPECT_EQ(list->TopDate(), Day(2025, 12, 1)) << "the clicked month in the middle";
        EXPECT_EQ(list->SelectedIndex(), 0);
        EXPECT_EQ(list->ItemHeight(), n->HeaderHeight() - 2);
        // Below the list, distance is measured from its last pixel row. A negative distance is
        // used as a y above the list's top.
        win::POINT p { 10, c.distance > 0 ? list->ClientHeight() - 1 + c.distance : c.distance };
        win::MapWindowPoints(list->Handle(), n->Handle(), &p, 1);
        Send(n, win::WM_MOUSEMOVE, p, win::MK_LBUTTON);
        EXPECT_EQ(list->TimerId(), c.timerId) << c.distance;
        EXPECT_EQ(list->SelectedIndex(), -1);
        // One millisecond short of the interval nothing moves. The next millisecond brings exactly
        // one step, and one more interval brings a second.
        win::AdvanceClock(static_cast<uint64_t>(c.interval - 1));
        Pump();
        EXPECT_EQ(list->TopDate(), Day(2025, 12, 1)) << c.distance;
        win::AdvanceClock(1);
        Pump();
        EXPECT_EQ(list->TopDate(), rtl::IncMonth(Day(2025, 12, 1), c.step)) << c.distance;
        win::AdvanceClock(static_cast<uint64_t>(c.interval));
        Pump();
        EXPECT_EQ(list->TopDate(), rtl::IncMonth(Day(2025, 12, 1), 2 * c.step)) << c.distance;
        // Back over the third row, and released there.
        win::POINT row { 10, list->ItemHeight() * 2 + 1 };
        win::MapWindowPoints(list->Handle(), n->Handle(), &row, 1);
        Send(n, win::WM_MOUSEMOVE, row, win::MK_LBUTTON);
        // Back over a row the scroll timer stops.
        EXPECT_EQ(list->TimerId(), 0);
        Send(n, win::WM_LBUTTONUP, row);
        EXPECT_FALSE(n->MonthList());
        // The release picks the third row under the scrolled top. For step 1 that is February 2026
        // plus 2, which gives April 2026.
        EXPECT_EQ(n->FirstDate(), rtl::IncMonth(Day(2025, 12, 1), 2 * c.step + 2));
        n->SetFirstDate(Day(2026, 3, 1));
    }
    // Released before the pointer reached the list: the top row's month.
    Send(n, win::WM_LBUTTONDOWN, Centre(n->GetMonthNameRect()), win::MK_LBUTTON);
    Send(n, win::WM_LBUTTONUP, Centre(n->GetMonthNameRect()));
    EXPECT_EQ(n->FirstDate(), Day(2025, 12, 1));

    // At January of year 1 the list stands still.
    n->SetFirstDate(Day(1, 2, 1));
    Send(n, win::WM_LBUTTONDOWN, Centre(n->GetMonthNameRect()), win::MK_LBUTTON);
    ASSERT_TRUE(n->MonthList());
    // The list cannot reach three months before February of year 1, so its top is January of year
    // 1, and scrolling up does not move it.
    EXPECT_EQ(n->MonthList()->TopDate(), Day(1, 1, 1));
    Send(n, win::WM_MOUSEMOVE, { 10, -200 }, win::MK_LBUTTON);
    win::AdvanceClock(500);
    Pump();
    EXPECT_EQ(n->MonthList()->TopDate(), Day(1, 1, 1));
    Send(n, win::WM_LBUTTONUP, { 10, -200 });
    EXPECT_EQ(n->FirstDate(), Day(1, 2, 1)) << "released away from the list: no month";
}

TEST_F(DateComboTest, HeldArrowRepeatsWhileThePointerStaysOnIt)
{
    win::UseVirtualClock(1000);
    auto* n = Navigator(nullptr, false);
    n->SetFirstDate(Day(2026, 3, 1));
    const win::POINT arrow = Centre(n->GetLeftArrowRect());
    win::InputMouseMove(n->ClientToScreen(arrow));
    Pump();
    // The pointer was moved onto the arrow first, because the repeat steps only while the pointer
    // is on the arrow.
    Send(n, win::WM_LBUTTONDOWN, arrow, win::MK_LBUTTON);
    EXPECT_EQ(n->FirstDate(), Day(2026, 2, 1)) << "a step at once";
    EXPECT_EQ(n->ArrowTimer(), 1);
    // The repeat comes every 170 ms: 169 ms brings no step, the 170th brings one.
    win::AdvanceClock(169);
    Pump();
    EXPECT_EQ(n->FirstDate(), Day(2026, 2, 1));
    win::AdvanceClock(1);
    Pump();
    EXPECT_EQ(n->FirstDate(), Day(2026, 1, 1));
    win::InputMouseMove(n->ClientToScreen({ arrow.x, 200 }));
    win::AdvanceClock(170);
    Pump();
    EXPECT_EQ(n->FirstDate(), Day(2026, 1, 1)) << "off the arrow: paused";
    // Off the arrow the timer keeps running but does not step. Back on, it resumes.
    EXPECT_EQ(n->ArrowTimer(), 1);
    win::InputMouseMove(n->ClientToScreen(arrow));
    win::AdvanceClock(170);
    Pump();
    EXPECT_EQ(n->FirstDate(), Day(2025, 12, 1));
    Send(n, win::WM_LBUTTONUP, arrow);
    // The release stops the timer, so a further 1000 ms changes nothing.
    EXPECT_EQ(n->ArrowTimer(), 0);
    win::AdvanceClock(1000);
    Pump();
    EXPECT_EQ(n->FirstDate(), Day(2025, 12, 1));

    // At January of year 1 the arrow holds.
    n->SetFirstDate(Day(1, 1, 1));
    // At January of year 1 the held left arrow cannot step back any further.
    Send(n, win::WM_LBUTTONDOWN, arrow, win::MK_LBUTTON);
    win::AdvanceClock(170);
    Pump();
    Send(n, win::WM_LBUTTONUP, arrow);
    EXPECT_EQ(n->FirstDate(), Day(1, 1, 1));
}

TEST_F(DateComboTest, TodayPressedLeftAndReEntered)
{
    auto* n = Navigator(nullptr, true);
    n->SetFirstDate(Day(2025, 6, 1));
    n->SetSelStart(Day(2025, 6, 10));
    int changes = 0;
    n->OnDateTimeChanged = [&](rtl::TObject*) { ++changes; };
    const win::POINT today = Centre(n->GetTodayButtonRect());
    const win::POINT off { today.x, today.y - 40 };
    // The press makes Today pressed and hot. Leaving the button clears hot but keeps the press.
    Send(n, win::WM_LBUTTONDOWN, today, win::MK_LBUTTON);
    EXPECT_TRUE(n->TodayPressed() && n->TodayHot());
    Send(n, win::WM_MOUSEMOVE, off, win::MK_LBUTTON);
    EXPECT_FALSE(n->TodayHot());
    // Released off the button, nothing is chosen and no change is reported.
    Send(n, win::WM_LBUTTONUP, off);
    EXPECT_FALSE(n->TodayPressed());
    EXPECT_EQ(n->GetSelStart(), Day(2025, 6, 10));
    EXPECT_EQ(changes, 0);

    Send(n, win::WM_LBUTTONDOWN, today, win::MK_LBUTTON);
    Send(n, win::WM_MOUSEMOVE, off, win::MK_LBUTTON);
    Send(n, win::WM_MOUSEMOVE, today, win::MK_LBUTTON);
    EXPECT_TRUE(n->TodayHot());
    // Released back on the button: today, 12 March 2026, is selected, its month is shown, and one
    // change is reported.
    Send(n, win::WM_LBUTTONUP, today);
    EXPECT_EQ(n->GetSelStart(), Day(2026, 3, 12));
    EXPECT_EQ(n->FirstDate(), Day(2026, 3, 1));
    EXPECT_EQ(changes, 1);

    // Clear empties the selection and reports a second change.
    Send(n, win::WM_LBUTTONDOWN, Centre(n->GetClearButtonRect()), win::MK_LBUTTON);
    Send(n, win::WM_LBUTTONUP, Centre(n->GetClearButtonRect()));
    EXPECT_EQ(n->GetSelStart(), NullDate);
    EXPECT_EQ(changes, 2);
}

TEST_F(DateComboTest, RangeClamping)
{
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    // MaxDate is still 0 at this point, so the first MinDate is clamped down to 0. That is why
    // MaxDate is set first and MinDate set again.
    combo->SetMinDate(Day(2026, 1, 1));
    EXPECT_EQ(combo->MinDate(), 0) << "clamped to MaxDate 0";
    combo->SetMaxDate(Day(2026, 2, 28));
    // Narrowing the range clamps the current date at once: today, 12 March, becomes 28 February.
    EXPECT_EQ(combo->GetDate(), Day(2026, 2, 28)) << "today (12 March) is clamped at once";
    combo->SetMinDate(Day(2026, 1, 1));
    struct Case {
        TDateTime set, get;
    };
    // NullDate becomes MinDate, and dates beyond either end are clamped to that end.
    for (const Case& c : { Case { NullDate, Day(2026, 1, 1) }, Case { Day(2027, 5, 5), Day(2026, 2, 28) },
             Case { Day(2026, 2, 3), Day(2026, 2, 3) }, Case { Day(1800, 1, 1), Day(2026, 1, 1) } }) {
        combo->SetDate(c.set);
        EXPECT_EQ(combo->GetDate(), c.get) << c.set;
    }
    // A MaxDate below MinDate is raised to MinDate, and the date follows it.
    combo->SetMaxDate(Day(2025, 1, 1));
    EXPECT_EQ(combo->MaxDate(), Day(2026, 1, 1)) << "not below MinDate";
    EXPECT_EQ(combo->GetDate(), Day(2026, 1, 1));

    // 0 is a date like any other once there is a range.
    auto* zero = vcl::Create<TdxBarDateCombo>(form_);
    zero->SetMaxDate(Day(1950, 1, 1));
    zero->SetDate(Day(1800, 6, 1));
    // Day 0 is 30 December 1899. With MinDate 0 and a MaxDate set, 1800 is clamped up to it.
    EXPECT_EQ(zero->GetDate(), Day(1899, 12, 30));
}

TEST_F(DateComboTest, TextsAndDateOnStart)
{
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    combo->SetName("Due");
    // A combo made in code shows today without the day name until a date is set.
    EXPECT_EQ(combo->Text(), "03/12/2026") << "made in code: today without the day name";
    EXPECT_EQ(combo->DateOnStart(), bdsToday);
    // Unreadable text empties the field and switches DateOnStart to custom.
    combo->SetText("not a date");
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(combo->DateOnStart(), bdsCustom);
    combo->SetDate(Day(2026, 4, 7));
    EXPECT_EQ(combo->Text(), "Tue 04/07/2026");
    combo->SetShowDayText(false);
    EXPECT_EQ(combo->Text(), "04/07/2026") << "switching re-formats at once";
    combo->SetShowDayText(true);
    EXPECT_EQ(combo->Text(), "Tue 04/07/2026");
    combo->SetMaxDate(Day(2026, 12, 31));
    combo->SetMinDate(Day(2026, 1, 1));

    const std::string text = vcl::WriteComponentResText(form_);
    const size_t at = text.find("object Due");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("DateOnStart = bdsCustom", at), std::string::npos) << text;
    EXPECT_NE(text.find("Text = 'Tue 04/07/2026'", at), std::string::npos) << text;
    // MaxDate is written before MinDate so, on reading, MinDate is not clamped against a MaxDate
    // of 0 (see RangeClamping).
    EXPECT_LT(text.find("MaxDate", at), text.find("MinDate", at)) << "the range reads back in order";

    struct Case {
        const char* body;
        std::string text;
    };
    // Each case is a streamed body and the expected text. A custom text beyond MaxDate is clamped
    // to the range's top. bdsNullDate gives an empty field. An empty body gives today, this time
    // with the day name.
    const Case cases[] = {
        { "    DateOnStart = bdsCustom\n    MaxDate = 46387.0\n    MinDate = 46023.0\n    Text = 'Tue 04/07/2026'\n",
            "Tue 04/07/2026" },
        { "    DateOnStart = bdsCustom\n    MaxDate = 46387.0\n    MinDate = 46023.0\n    Text = '04/07/2030'\n",
            "Thu 12/31/2026" },
        { "    DateOnStart = bdsNullDate\n", "" },
        { "", "Thu 03/12/2026" },
    };
    for (const Case& c : cases) {
        vcl::TForm* holder = nullptr;
        // A separate form is created for each case and freed after it, so loaded combos do not
        // collide.
        vcl::Application()->CreateForm(holder);
        vcl::ReadComponentResText(
            holder, std::string("object Holder: TForm\n  object Due: TdxBarDateCombo\n") + c.body + "  end\nend\n");
        auto* loaded = dynamic_cast<TdxBarDateCombo*>(holder->FindComponent("Due"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Text(), c.text) << c.body;
        vcl::Free(holder);
    }
}

TEST_F(DateComboTest, TheSettingFlagSurvivesARaisingHandler)
{
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    combo->SetDateOnStart(bdsNullDate);
    combo->OnChange = [](rtl::TObject*) { throw std::runtime_error("handler"); };
    // The OnChange handler throws while SetDateOnStart is setting the date. The exception reaches
    // the caller.
    EXPECT_THROW(combo->SetDateOnStart(bdsToday), std::runtime_error);
    combo->OnChange = nullptr;
    combo->SetDate(Day(2026, 5, 1));
    // After the throw, a date set from outside still switches DateOnStart to custom. The internal
    // setting state is therefore not left stuck by the exception.
    EXPECT_EQ(combo->DateOnStart(), bdsCustom) << "a date set from outside after the raise counts as custom";
}

} // namespace
} // namespace barsextra::testing
