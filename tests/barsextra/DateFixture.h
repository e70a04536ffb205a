#pragma once

// The date combo's pieces under the headless display: a fixed today (Thursday 12 March 2026), a
// chosen locale (the first day of the week read again at start-up), and navigators in both roles.

#include "barsextra/dxBarDateCombo.h"
#include "barsextra/dxBarDateNavigator.h"
#include "barsextra/dxBarMonthListBox.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Locale.h"
#include "platform/base/Clock.h"
#include "tests/barsextra/ExtItemsFixture.h"

#include <memory>

namespace barsextra::testing {

inline TDateTime Day(int y, int m, int d)
{
    return rtl::EncodeDate(y, m, d);
}

class DateFixture : public ExtItemsFixture {
protected:
    void SetUp() override
    {
        ExtItemsFixture::SetUp();
        saved_ = *rtl::CurrentLocale();
        clock_ = std::make_unique<rtl::ScopedClock>([] { return Day(2026, 3, 12) + 0.5; });
        UseLocale("en_US.utf8");
    }
    void TearDown() override
    {
        win::UseRealClock();
        clock_.reset();
        rtl::SetLocale(saved_);
        ExtItemsFixture::TearDown();
    }
    // The locale, with the first day of the week it names.
    void UseLocale(const rtl::LocaleInfo& info)
    {
        rtl::SetLocale(info);
        dxBarExtItemsShutdown();
        dxBarExtItemsStartup();
    }
    void UseLocale(const char* name) { UseLocale(rtl::LocaleFromSystem(name)); }
    // Sunday (6) or Monday (0) first, as the locale counts.
    void FirstDay(int localeFirstDay)
    {
        rtl::LocaleInfo l = *rtl::CurrentLocale();
        l.firstDayOfWeek = localeFirstDay;
        UseLocale(l);
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            vcl::Application()->ProcessMessages();
    }
    // A navigator on the form (dialog role) or on its own above it (popup role), shown.
    TdxBarDateNavigator* Navigator(TdxBarDateCombo* combo, bool popup, TdxBarCalendarStyle style = cs3D)
    {
        auto* n = vcl::Create<TdxBarDateNavigator>(form_);
        n->SetCombo(combo);
        n->SetStyle(style);
        if (popup) {
            n->SetPopup(true);
            n->SetShowClearButton(true);
            n->Attach(form_->Handle());
            win::SetWindowPos(n->WindowHandle(), win::HWND(), 20, 20, 0, 0,
                win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
        } else {
            n->SetParent(form_);
            n->SetLeft(8);
            n->SetTop(8);
            n->SetVisible(true);
        }
        Pump();
        return n;
    }
    // Centre of the grid cell (column, week row) in the navigator's client coordinates.
    static win::POINT Cell(const TdxBarDateNavigator* n, int col, int row)
    {
        const win::RECT in = n->GetInternalRect();
        return { in.left + n->SideWidth() + col * n->ColumnWidth() + n->ColumnWidth() / 2,
            in.top + n->DaysOfWeekHeight() + row * n->RowHeight() + n->RowHeight() / 2 };
    }
    static win::POINT Centre(const win::RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    // Mouse messages straight to the window, in its client coordinates.
    static void Send(vcl::TWinControl* c, win::UINT msg, win::POINT p, win::WPARAM keys = 0)
    {
        win::SendMessage(c->Handle(), msg, keys, win::PointToLParam(p.x, p.y));
    }

    rtl::LocaleInfo saved_;
    std::unique_ptr<rtl::ScopedClock> clock_;
};

} // namespace barsextra::testing
