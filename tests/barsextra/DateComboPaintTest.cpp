// The date combo in use: its drop-down from a menu, the "+" and "-" keys in its field, the date
// dialog, and the pictures of the navigator, the month list and the dialog.

#include "bars/dxBarComboControl.h"
#include "platform/rtl/Arith.h"
#include "platform/gdi/Brush.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/win/Paint.h"
#include "platform/win/Timers.h"
#include "tests/barsextra/DateFixture.h"
#include "tests/support/golden/Golden.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace barsextra::testing {
namespace {

// Fixture helpers that run test steps inside modal loops the code under test enters. They also
// find the date combo's control among the menu's links.
class DateComboPaintTest : public DateFixture {
protected:
    // A step that runs inside the next modal loop (a thread timer comes after queued input).
    static void Soon(std::function<void()> step)
    {
        // Only one step can wait at a time: a second Soon before the timer fires replaces the
        // first.
        Step() = std::move(step);
        // A null window and zero elapse give a thread timer, so the callback runs from whatever
        // message loop is pumping, including a modal one. Killing its own id first makes it fire
        // once.
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            // The step is taken out before it runs. A step that calls Soon itself therefore leaves
            // the new step in place instead of having it cleared afterwards.
            if (auto f = std::exchange(Step(), nullptr))
                f();
        });
    }
    // Function-local static storage lets the captureless timer callback, which must convert to a
    // plain function pointer, reach the pending step.
    static std::function<void()>& Step()
    {
        static std::function<void()> step;
        return step;
    }
    // dynamic_cast yields null both when the link's control is of another type and when the link
    // has no control yet, so callers assert on the result.
    TdxBarDateComboControl* ControlIn(int index) const
    {
        return dynamic_cast<TdxBarDateComboControl*>(menu_->ItemLinks()->Items(index)->Control());
    }
};

TEST_F(DateComboPaintTest, DroppedDownOnAnEmptyItemAndADayClicked)
{
    // FirstDay(6) puts Sunday in the grid's first column, which the cell arithmetic below relies
    // on.
    FirstDay(6);
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    combo->SetCaption("Due");
    // With NullDate the drop-down opens on today's month with today selected, as the first and
    // selected checks expect.
    combo->SetDate(NullDate);
    InMenu(combo);
    bool shown = false;
    TDateTime first = 0, selected = 0;
    // Each step after the input the one before queued has been taken.
    static std::vector<std::function<void()>> steps;
    steps = {
        [&] { Click(Entry(3)); },
        [&] {
            // Entry 3 was clicked in the previous step, so its control is expected to exist by
            // now.
            TdxBarDateComboControl* control = ControlIn(3);
            ASSERT_TRUE(control);
            const win::RECT a = control->ArrowRect();
            // Centre of the arrow in the submenu's client coordinates, turned into screen
            // coordinates for Click.
            win::POINT p { (a.left + a.right) / 2, (a.top + a.bottom) / 2 };
            win::ClientToScreen(menu_->SubMenuControl()->Handle(), &p);
            Click(p);
        },
        [&] {
            TdxBarDateNavigator* n = combo->Navigator();
            // Recorded here, while the drop-down is up, because it is gone once the test reaches
            // its checks.
            shown = n->HandleAllocated() && win::IsWindowVisible(n->WindowHandle());
            first = n->FirstDate();
            selected = n->GetSelStart();
            if (shown) {
                win::InputMouseMove(n->ClientToScreen(Cell(n, 2, 3)));
                // Sunday first, March 2026's grid starts on 22 February. Rows run 22–28 Feb, 1–7,
                // 8–14 and 15–21 March, so row 3, column 2 is 17 March.
                Click(n->ClientToScreen(Cell(n, 2, 3))); // Tuesday of the fourth row: 17 March 2026
            }
        },
    };
    // Statics again, for the captureless run and timer callbacks. next is reset so a repeated run
    // of the test starts at step 0.
    static size_t next;
    next = 0;
    static void (*run)() = nullptr;
    // Each call runs one step, then queues itself on a zero-delay thread timer, so the next step
    // waits until the input this one queued has been handled. When the steps run out, Backstop is
    // called.
    run = [] {
        if (next >= steps.size()) {
            Backstop();
            return;
        }
        steps[next++]();
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            run();
        });
    };
    // The chain starts only once the menu reports itself shown.
    onShown_ = [] { run(); };
    menu_->Popup(40, 40);
    Drain();
    // Clearing drops the lambdas, which hold references to this test's locals, from the static
    // before those locals die.
    steps.clear();
    EXPECT_TRUE(shown);
    EXPECT_EQ(first, Day(2026, 3, 1)) << "today's month";
    EXPECT_EQ(selected, Day(2026, 3, 12)) << "today selected";
    EXPECT_EQ(combo->Text(), "Tue 03/17/2026");
    // The menu closes together with the drop-down, and the navigator's window is freed.
    EXPECT_FALSE(menu_->SubMenuControl()) << "the menu closed with the drop-down";
    EXPECT_FALSE(combo->Navigator()->HandleAllocated());
}

TEST_F(DateComboPaintTest, PlusAndMinusStepTheFieldsDate)
{
    // No date is set, so the field starts at today, 12 March 2026, and each '+' or '-' steps by
    // one day from there.
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    InMenu(combo);
    std::vector<std::string> texts;
    onShown_ = [&] {
        TdxBarDateComboControl* control = ControlIn(3);
        ASSERT_TRUE(control);
        // The control is activated and focused before typing, as when a user enters it.
        control->ControlActivate(true);
        control->SetFocused(true);
        auto type = [&](char c) {
            // The character goes through unsigned char so a value above 127 would not sign-extend
            // into WPARAM.
            vcl::TMessage m { win::WM_CHAR, static_cast<win::WPARAM>(static_cast<unsigned char>(c)), 0, 0 };
            // Sent straight to WndProc rather than posted, so GetText reflects the key at once.
            control->WndProc(m);
            texts.push_back(control->GetText());
        };
        type('+');
        type('+');
        type('-');
        // An empty field stays empty on '+': no date is invented.
        control->SetText("");
        type('+');
        // At the calendar's last day '+' leaves the text as typed, without adding a day name.
        control->SetText("12/31/9999");
        type('+');
        Backstop();
    };
    menu_->Popup(40, 40);
    Drain();
    EXPECT_EQ(texts, (std::vector<std::string> { "Fri 03/13/2026", "Sat 03/14/2026", "Fri 03/13/2026", "",
                         "12/31/9999" }));
}

TEST_F(DateComboPaintTest, DateDialog)
{
    FirstDay(6);
    // A fixed font and size keep the dialog's golden picture and button metrics stable.
    manager_->Font()->SetName("DejaVu Sans");
    manager_->Font()->SetSize(8);
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    combo->SetDate(Day(2026, 3, 5));
    struct Seen {
        int bw = 0, bh = 0, m = 0;
        win::RECT ok {}, cancel {}, today {}, clear {}, edit {}, nav {};
        int clientWidth = 0, clientHeight = 0;
        std::string caption, afterToday, afterClear, typed;
        TDateTime navigatorAfterTyping = 0;
    } seen;
    // Runs inside the modal loop DoClick enters. DoClick returns only after the dialog closes, so
    // seen is read afterwards.
    Soon([&] {
        vcl::TForm* form = combo->DialogForm();
        ASSERT_TRUE(form);
        TdxBarDateNavigator* n = combo->DialogNavigator();
        vcl::TEdit* edit = combo->DialogEdit();
        seen.caption = form->Caption();
        // The expected layout derives from the navigator's metrics. For example, ButtonsHeight 24
        // gives bh = 28 and m = 6. TodayButtonWidth 60 gives bw = 90.
        seen.bw = rtl::MulDiv(n->TodayButtonWidth(), 3, 2);
        seen.bh = rtl::MulDiv(n->ButtonsHeight(), 7, 6);
        seen.m = n->ButtonsHeight() / 4;
        // Searches only the form's direct controls, by exact caption.
        auto button = [&](const char* caption) {
            for (int i = 0; i < form->ControlCount(); ++i)
                if (auto* b = dynamic_cast<vcl::TButton*>(form->Controls(i)); b && b->Caption() == caption)
                    return b;
            return static_cast<vcl::TButton*>(nullptr);
        };
        seen.ok = button("OK")->BoundsRect();
        seen.cancel = button("Cancel")->BoundsRect();
        seen.today = button("Today")->BoundsRect();
        seen.clear = button("Clear")->BoundsRect();
        seen.edit = edit->BoundsRect();
        seen.nav = n->BoundsRect();
        seen.clientWidth = form->ClientWidth();
        seen.clientHeight = form->ClientHeight();
        // Pending paints are pumped first so the picture shows the finished dialog.
        Pump();
        EXPECT_GOLDEN(*Picture(form->Handle(), 0), "barsextra/date_dialog");
        // Today fills the edit with today's date and its day name, which afterToday expects.
        button("Today")->Click();
        seen.afterToday = edit->Text();
        button("Clear")->Click();
        seen.afterClear = edit->Text();
        // A half-typed date leaves the navigator with no selection, as navigatorAfterTyping
        // expects.
        edit->SetText("3/");
        seen.navigatorAfterTyping = n->GetSelStart();
        edit->SetText("3/20/2026");
        // A double-clicked day closes the dialog as OK.
        const win::POINT day = n->ClientToScreen(Cell(n, 3, 4)); // 25 March 2026
        win::InputMouseMove(day);
        // The full message order of a real double click: down, up, double-click, up. The first
        // press selects 25 March, and the double click closes the dialog as OK.
        win::SendMessage(n->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(Cell(n, 3, 4).x, Cell(n, 3, 4).y));
        win::SendMessage(n->Handle(), win::WM_LBUTTONUP, 0, win::PointToLParam(Cell(n, 3, 4).x, Cell(n, 3, 4).y));
        win::SendMessage(n->Handle(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, win::PointToLParam(Cell(n, 3, 4).x, Cell(n, 3, 4).y));
        win::SendMessage(n->Handle(), win::WM_LBUTTONUP, 0, win::PointToLParam(Cell(n, 3, 4).x, Cell(n, 3, 4).y));
        // If the double click did not close the dialog, Cancel ends the modal loop anyway so
        // DoClick returns and the checks report the failure.
        if (form->ModalResult() != vcl::mrOk)
            form->SetModalResult(vcl::mrCancel);
    });
    combo->DoClick();
    EXPECT_EQ(seen.caption, "Select the date");
    // The edit sits m from the top-left corner and is exactly as wide as the navigator below it.
    EXPECT_EQ(seen.edit, (win::RECT { seen.m, seen.m, seen.m + seen.nav.right - seen.nav.left, seen.edit.bottom }));
    EXPECT_EQ(seen.nav.left, seen.m);
    EXPECT_EQ(seen.nav.top, seen.edit.bottom + seen.m);
    // The client width holds the navigator, one button column of width bw and three margins: left,
    // between and right.
    EXPECT_EQ(seen.clientWidth, (seen.nav.right - seen.nav.left) + 3 * seen.m + seen.bw);
    EXPECT_EQ(seen.clientHeight, (seen.edit.bottom - seen.edit.top) + 3 * seen.m + (seen.nav.bottom - seen.nav.top));
    EXPECT_EQ(seen.ok, (win::RECT { seen.edit.right + seen.m, seen.m, seen.edit.right + seen.m + seen.bw, seen.m + seen.bh }));
    EXPECT_EQ(seen.cancel.top, seen.ok.bottom + seen.m);
    EXPECT_EQ(seen.today.top, seen.clientHeight - 2 * seen.m - 2 * seen.bh);
    EXPECT_EQ(seen.clear.top, seen.clientHeight - seen.m - seen.bh);
    EXPECT_EQ(seen.afterToday, "Thu 03/12/2026");
    EXPECT_EQ(seen.afterClear, "");
    EXPECT_EQ(seen.navigatorAfterTyping, NullDate) << "a half-typed date leaves the calendar";
    // The double-clicked day wins over the 3/20/2026 typed just before.
    EXPECT_EQ(combo->GetDate(), Day(2026, 3, 25));
    // All three dialog pointers read null once the dialog has closed.
    EXPECT_FALSE(combo->DialogForm());
    EXPECT_FALSE(combo->DialogNavigator());
    EXPECT_FALSE(combo->DialogEdit());

    // Cancel keeps the date.
    Soon([&] {
        // Text typed into the edit is discarded when the dialog ends with Cancel.
        combo->DialogEdit()->SetText("3/1/2026");
        combo->DialogForm()->SetModalResult(vcl::mrCancel);
    });
    combo->DoClick();
    EXPECT_EQ(combo->GetDate(), Day(2026, 3, 25));
}

// The navigator in its three styles, the drop-down with Today and Clear, and the month list.
TEST_F(DateComboPaintTest, NavigatorPictures)
{
    FirstDay(6);
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    // Every picture uses the same month, selection and font, so the styles are the only difference
    // between the goldens.
    const auto picture = [&](TdxBarDateNavigator* n, const char* name) {
        n->SetFirstDate(Day(2026, 3, 1));
        n->SetSelStart(Day(2026, 3, 17));
        n->Font()->SetName("DejaVu Sans");
        n->Font()->SetSize(8);
        n->Repaint();
        Pump();
        EXPECT_GOLDEN(*Picture(n->Handle(), 0), name);
    };
    // The second argument false gives the dialog-role navigator. true, used for the popup below,
    // gives the drop-down with Today and Clear.
    auto* n3d = Navigator(combo, false, cs3D);
    picture(n3d, "barsextra/date_navigator_3d");
    vcl::Free(n3d);
    auto* flat = Navigator(combo, false, csFlat);
    picture(flat, "barsextra/date_navigator_flat");
    vcl::Free(flat);
    // Under the flat manager style a navigator asked for csFlat reports csUltraFlat. The standard
    // style is restored so later navigators are not affected.
    manager_->SetStyle(bmsFlat);
    auto* ultra = Navigator(combo, false, csFlat);
    EXPECT_EQ(ultra->GetStyle(), csUltraFlat);
    picture(ultra, "barsextra/date_navigator_ultraflat");
    vcl::Free(ultra);
    manager_->SetStyle(bmsStandard);

    auto* popup = Navigator(combo, true, csFlat);
    picture(popup, "barsextra/date_navigator_popup");
    // Low enough on the screen for the whole list.
    win::SetWindowPos(popup->Handle(), win::HWND(), 20, 120, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    // A press on the month name opens the month list.
    Send(popup, win::WM_LBUTTONDOWN, Centre(popup->GetMonthNameRect()), win::MK_LBUTTON);
    ASSERT_TRUE(popup->MonthList());
    TAMonthListBox* list = popup->MonthList();
    // The list opens with the shown month in the middle. With March 2026 its top row is December
    // 2025, so row 4 is April 2026, the month expected after release.
    win::POINT row { 10, list->ItemHeight() * 4 + 2 };
    // The messages go to the navigator, so the list's point is mapped into the navigator's client
    // coordinates.
    win::MapWindowPoints(list->Handle(), popup->Handle(), &row, 1);
    Send(popup, win::WM_MOUSEMOVE, row, win::MK_LBUTTON);
    Pump();
    EXPECT_GOLDEN(*Picture(list->Handle(), 0), "barsextra/date_month_list");
    Send(popup, win::WM_LBUTTONUP, row);
    EXPECT_EQ(popup->FirstDate(), Day(2026, 4, 1));
}

TEST_F(DateComboPaintTest, CheckSelectionPaintsTheNavigatorAnew)
{
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    auto* n = Navigator(combo, false, csFlat);
    n->SetSelStart(Day(2026, 3, 17));
    Pump();
    // The reference picture of the navigator as it paints itself with 17 March selected.
    const auto before = Picture(n->Handle(), 0);
    // Ink over the window behind the framework's back: only a paint puts the calendar back.
    const win::HDC dc = win::GetDC(n->Handle());
    const win::RECT all { 0, 0, n->ClientWidth(), n->ClientHeight() };
    // The whole client area is painted in one system colour. The assert proves the centre pixel
    // changed, so the comparison below is meaningful.
    win::FillRect(dc, &all, win::GetSysColorBrush(win::COLOR_WINDOWTEXT));
    win::ReleaseDC(n->Handle(), dc);
    ASSERT_NE(Picture(n->Handle(), 0)->At(all.right / 2, all.bottom / 2),
        before->At(all.right / 2, all.bottom / 2));
    // Calling CheckSelection with the already selected date must still repaint. Every pixel
    // matching the reference shows the calendar was fully redrawn.
    n->CheckSelection(Day(2026, 3, 17));
    const auto after = Picture(n->Handle(), 0);
    int differing = 0;
    for (int y = 0; y < after->Height(); ++y)
        for (int x = 0; x < after->Width(); ++x)
            differing += after->At(x, y) != before->At(x, y);
    EXPECT_EQ(differing, 0);
}

// Each day letter is the name's first character, not its first byte: a navigator with the whole
// names looks exactly like one whose names are that one character already, and unlike one whose
// names start with other characters of the same first byte.
TEST_F(DateComboPaintTest, DayLettersAreWholeCharacters)
{
    using Names = std::array<const char*, 7>; // Sunday first
    struct Case {
        const char* language;
        // names are the full short day names. letters hold each name's first character alone.
        // sameFirstByte holds names that begin with other characters.
        Names names, letters, sameFirstByte;
    };
    const Case cases[] = {
        { "ru", { "Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб" }, { "В", "П", "В", "С", "Ч", "П", "С" },
            { "Гс", "Гн", "Гт", "Гр", "Гт", "Гт", "Гб" } },
        { "el", { "Κυρ", "Δευ", "Τρι", "Τετ", "Πεμ", "Παρ", "Σαβ" }, { "Κ", "Δ", "Τ", "Τ", "Π", "Π", "Σ" },
            { "Λυρ", "Λευ", "Λρι", "Λετ", "Λεμ", "Λαρ", "Λαβ" } },
        { "cs", { "Ne", "Po", "Út", "St", "Čt", "Pá", "So" }, { "N", "P", "Ú", "S", "Č", "P", "S" },
            { "Ne", "Po", "Ét", "St", "Ćt", "Pá", "So" } },
    };
    auto* combo = vcl::Create<TdxBarDateCombo>(form_);
    const auto picture = [&](const Names& names) {
        // Each picture starts from the en_US locale with only the short day names replaced, so
        // nothing else varies between pictures.
        rtl::LocaleInfo l = rtl::LocaleFromSystem("en_US.utf8");
        for (size_t d = 0; d < 7; ++d)
            l.shortDayNames[d] = names[d];
        UseLocale(l);
        // A fresh navigator per picture takes up the locale just set. It is freed once its picture
        // is taken.
        auto* n = Navigator(combo, false, csFlat);
        n->SetFirstDate(Day(2026, 3, 1));
        n->Font()->SetName("DejaVu Sans");
        n->Font()->SetSize(8);
        n->Repaint();
        Pump();
        auto shot = Picture(n->Handle(), 0);
        vcl::Free(n);
        return shot;
    };
    // The one-letter English names give a baseline that tells whether the other letters were drawn
    // at all.
    const auto english = picture({ "S", "M", "T", "W", "T", "F", "S" });
    for (const Case& c : cases) {
        const auto whole = picture(c.names);
        const auto cut = picture(c.letters);
        const auto others = picture(c.sameFirstByte);
        // Same size is required for the pixel-by-pixel comparison that follows.
        ASSERT_EQ(whole->Width(), cut->Width());
        ASSERT_EQ(whole->Height(), cut->Height());
        int differing = 0, fromEnglish = 0, fromOthers = 0;
        for (int y = 0; y < whole->Height(); ++y)
            for (int x = 0; x < whole->Width(); ++x) {
                differing += whole->At(x, y) != cut->At(x, y);
                fromEnglish += cut->At(x, y) != english->At(x, y);
                fromOthers += whole->At(x, y) != others->At(x, y);
            }
        EXPECT_EQ(differing, 0) << c.language;
        EXPECT_GT(fromEnglish, 0) << c.language << ": the letters are drawn at all";
        EXPECT_GT(fromOthers, 0) << c.language << ": other letters of the same first byte look different";
    }
}

} // namespace
} // namespace barsextra::testing
