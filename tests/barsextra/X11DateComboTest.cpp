// A date combo in a popup menu on a private X server, as a user meets it: the field clicked, the
// calendar dropped down, a day clicked; the field shows the day and the calendar and the menu
// close. Once in the US locale and once in the German one.

#include "barsextra/dxBarDateCombo.h"
#include "barsextra/dxBarDateNavigator.h"
#include "barsextra/dxBarExtItems.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace bars;
using barsextra::TdxBarDateCombo;
using barsextra::TdxBarDateComboControl;
using barsextra::TdxBarDateNavigator;

// What a step that waits too long does: the menus close, which ends the loop of the steps.
void CloseMenus()
{
    // ActiveBarControl() is null when no menu is open, so the guard makes this a no-op then.
    // HideAll closes the whole open menu chain, which ends the popup loop and lets Popup return.
    if (ActiveBarControl())
        ActiveBarControl()->HideAll();
}

// Pairs a system locale name with the exact text the combo field should show for the chosen day in
// that locale.
struct LocaleCase {
    const char* locale;
    const char* expected; // 17 March 2026 as the field shows it
};

class X11DateComboTest : public testsupport::X11AppTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    void SetUp() override
    {
        // The current locale is saved before it is replaced, so TearDown can restore it for the
        // tests that run after this one.
        saved_ = *rtl::CurrentLocale();
        rtl::SetLocale(rtl::LocaleFromSystem(GetParam().locale));
        // The clock is fixed at noon (half a day past midnight) on 12 March 2026. The calendar
        // then opens on March 2026 whatever the real date is, so 17 March is always in the shown
        // month.
        clock_ = std::make_unique<rtl::ScopedClock>([] { return rtl::EncodeDate(2026, 3, 12) + 0.5; });
        StartX({ 640, 480 }, "the menu is shown on a private Xvfb server.");
        // StartX leaves server_ null when no private server can be started. SetUp then stops here,
        // and TearDown skips everything that depends on the server.
        if (!server_)
            return;
        // Both startups run before any bar object is created; TearDown shuts them down in the
        // reverse order.
        dxBarStartup();
        barsextra::dxBarExtItemsStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Date on X");
        form_->SetBounds(60, 40, 320, 240);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption("&Load");
        // The button is added first, so the combo's link is at index 1, which is the index
        // Control() reads.
        menu_->ItemLinks()->Add()->SetItem(button);
        combo_ = vcl::Create<TdxBarDateCombo>(form_);
        combo_->SetCaption("&Due");
        combo_->SetWidth(160);
        menu_->ItemLinks()->Add()->SetItem(combo_);
        form_->Show();
        // Pending events are processed so the form is on screen before the test pops up the menu.
        Pump();
    }
    void TearDown() override
    {
        if (server_) {
            // Undoes SetUp in reverse: first the application, then the extra items, then the bars,
            // then the server.
            vcl::DoneApplication();
            barsextra::dxBarExtItemsShutdown();
            dxBarShutdown();
            StopX();
        }
        clock_.reset();
        // The locale is restored last, after the fixed clock is gone, which mirrors the order
        // SetUp used.
        rtl::SetLocale(saved_);
    }
    TdxBarDateComboControl* Control() const
    {
        // The control exists only while the menu is shown, so this can return null. The steps
        // check for null before they use it.
        return dynamic_cast<TdxBarDateComboControl*>(menu_->ItemLinks()->Items(1)->Control());
    }
    win::POINT InMenu(win::POINT p) const
    {
        // Item rectangles are in the submenu's client coordinates, but the server moves and clicks
        // in screen coordinates.
        win::ClientToScreen(menu_->SubMenuControl()->Handle(), &p);
        return p;
    }
    win::POINT Field() const
    {
        const win::RECT r = Control()->ItemRect();
        // Aims 60 pixels in from the item's right edge, on its middle row.
        return InMenu({ r.right - 60, (r.top + r.bottom) / 2 });
    }
    win::POINT Arrow() const
    {
        const win::RECT a = Control()->ArrowRect();
        return InMenu({ (a.left + a.right) / 2, (a.top + a.bottom) / 2 });
    }
    bool CalendarShown() const
    {
        const TdxBarDateNavigator* n = combo_->Navigator();
        // The navigator may have no window before its first drop-down. HandleAllocated is checked
        // first, so no handle is queried until one exists.
        return n->HandleAllocated() && win::IsWindowVisible(n->WindowHandle());
    }
    // The screen point of 17 March 2026 in the open calendar (the grid starts at the first
    // cell of the week holding 1 March, or the week before).
    win::POINT Day17() const
    {
        TdxBarDateNavigator* n = combo_->Navigator();
        // Both dates fall at midnight, so the difference is a whole number of days from the grid's
        // first cell. For example, a grid starting on 23 February gives an offset of 22.
        const int64_t offset = static_cast<int64_t>(rtl::EncodeDate(2026, 3, 17) - n->GetRealFirstDate());
        // An offset of 22 gives column 1 and row 3.
        const int col = static_cast<int>(offset % 7), row = static_cast<int>(offset / 7);
        const win::RECT in = n->GetInternalRect();
        // x skips the side strip, then adds whole columns and half a column to reach the cell's
        // centre. y skips the weekday header in the same way.
        return n->ClientToScreen({ in.left + n->SideWidth() + col * n->ColumnWidth() + n->ColumnWidth() / 2,
            in.top + n->DaysOfWeekHeight() + row * n->RowHeight() + n->RowHeight() / 2 });
    }

    std::unique_ptr<rtl::ScopedClock> clock_;
    rtl::LocaleInfo saved_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    TdxBarDateCombo* combo_ = nullptr;
};

TEST_P(X11DateComboTest, DroppedDownAndADayClicked)
{
    std::string before;
    // A predicate that always holds lets the first step run at the first poll.
    auto always = [] { return true; };
    testsupport::LoopSteps steps({
        { always, [&] {
             // The text is read before any click, so the test can show that the day click changed
             // it.
             before = combo_->Text();
             server_->MoveTo(Field());
             server_->Click(Field());
         } },
        { [&] { return Control() && Control()->Focused(); }, [&] {
             server_->MoveTo(Arrow());
             server_->Click(Arrow());
         } },
        { [&] { return CalendarShown(); }, [&] {
             server_->MoveTo(Day17());
             server_->Click(Day17());
         } },
    },
        &CloseMenus);
    // Popup runs its own loop and returns only after the menus close, so polling has to start from
    // inside it.
    menu_->OnPopup = [](rtl::TObject*) { testsupport::LoopSteps::StartPolling(); };
    menu_->Popup(120, 90);
    // Next() names the step that was still waiting when time ran out.
    EXPECT_FALSE(steps.TimedOut()) << "stopped at step " << steps.Next();
    EXPECT_NE(before, combo_->Text());
    EXPECT_EQ(combo_->Text(), GetParam().expected);
    EXPECT_EQ(steps.Next(), steps.Count());
    EXPECT_FALSE(CalendarShown()) << "the calendar closes with the choice";
    // SubMenuControl() is null once the popup has closed.
    EXPECT_FALSE(menu_->SubMenuControl()) << "and the menu with it";
}

// The same test runs once per locale, and each run expects its own date format.
INSTANTIATE_TEST_SUITE_P(Locales, X11DateComboTest,
    ::testing::Values(LocaleCase { "en_US.utf8", "Tue 03/17/2026" }, LocaleCase { "de_DE.utf8", "Di 17.03.2026" }));

} // namespace
