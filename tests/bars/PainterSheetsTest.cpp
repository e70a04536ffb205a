// One screen per three-dimensional and themed look, as a user meets it: an MDI main window with a
// maximized child (the main menu bar with its three MDI buttons), docked toolbars in three rows
// of the top dock and in the left dock, with grips, separators, down buttons with and without
// the mouse on them, a split button and a mark hiding buttons; the status bar with its grip; a
// second window whose menu bar carries the lone close button; a floating toolbar with its caption
// and close button; and an open personalised menu with normal, selected, disabled, checked and
// non-recent entries, a separator, an edit and a combo.

#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Pen.h"
#include "platform/rtl/StringList.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"
#include "platform/gdi/Surface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ThemeRenderer.h"
#include "platform/win/ThemeService.h"
#include "platform/win/Window.h"
#include "tests/bars/ThemeUnderColourName.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

class PainterSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 860, 520 });
        win::SetDisplayBackend(display_.get());
        // The program's own visual styles, as a program starts them (or under another colour
        // name, or none).
        if (!colorName_)
            win::SetThemeService(win::CreateThemeRenderer());
        else if (*colorName_)
            win::SetThemeService(std::make_unique<bars_test::ThemeUnderColourName>(colorName_));
        else
            win::SetThemeService(std::make_unique<win::ThemeService>());
        lookandfeel::dxThemeManagerInitialize();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::RegisterClasses({ TdxBarManager::StaticClass() });
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
        bars::ProcessPaintMessages();
    }

    // A 16-pixel glyph: a filled shape on the transparent colour of the bottom-left pixel.
    vcl::TBitmap* Glyph(vcl::TColor color, bool round)
    {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(16, 16);
        vcl::TCanvas* c = bitmap->Canvas();
        c->Brush()->SetColor(vcl::clFuchsia);
        c->FillRect({ 0, 0, 16, 16 });
        c->Brush()->SetColor(color);
        c->Pen()->SetColor(vcl::clBlack);
        if (round)
            c->Ellipse(2, 2, 14, 14);
        else
            c->Rectangle(2, 3, 14, 13);
        glyphs_.push_back(std::move(bitmap));
        return glyphs_.back().get();
    }

    TdxBarButton* Button(const std::string& caption, vcl::TBitmap* glyph = nullptr)
    {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption(caption);
        button->SetPaintStyle(glyph ? psCaptionGlyph : psCaption);
        if (glyph)
            button->SetGlyph(glyph);
        return button;
    }

    TdxBar* NewBar(vcl::TForm* form, TdxBarManager* manager, const std::string& caption, TdxBarDockingStyle style,
        int row, const std::vector<std::pair<TdxBarItem*, bool>>& items)
    {
        (void)form;
        TdxBar* bar = manager->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetUseRecentItems(false);
        bar->SetRow(row);
        for (const auto& [item, beginGroup] : items) {
            TdxBarItemLink* link = bar->ItemLinks()->Add();
            link->SetItem(item);
            link->SetBeginGroup(beginGroup);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }

    // Builds every scene in the manager's style and answers the screen.
    std::unique_ptr<gdi::Surface> Sheet(TdxBarManagerStyle style)
    {
        vcl::Application()->CreateForm(form_);
        form_->SetFormStyle(vcl::fsMDIForm);
        form_->SetCaption("Tavrinox Live Status");
        form_->SetBounds(0, 0, 540, 330);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(style);
        manager_->SetMenusShowRecentItemsFirst(true);
        manager_->SetHideFloatingBarsWhenInactive(false);

        TdxBarButton* file = Button("&File");
        TdxBarButton* view = Button("&View");
        TdxBarButton* help = Button("&Help");
        TdxBar* menuBar = NewBar(form_, manager_, "Main Menu", dsTop, 0, { { file, false }, { view, false }, { help, false } });
        menuBar->SetIsMainMenu(true);
        menuBar->SetWholeRow(true);

        TdxBarButton* connect = Button("Connect", Glyph(vcl::clLime, true));
        TdxBarButton* grid = Button("Grid", Glyph(vcl::clAqua, false));
        grid->SetButtonStyle(bsChecked);
        grid->SetDown(true);
        TdxBarButton* trend = Button("Trend", Glyph(vcl::clYellow, false));
        trend->SetButtonStyle(bsChecked);
        trend->SetDown(true);
        TdxBarButton* locked = Button("Lock");
        locked->SetButtonStyle(bsChecked);
        locked->SetDown(true);
        locked->SetEnabled(false);
        auto* exportMenu = vcl::Create<TdxBarPopupMenu>(form_);
        exportMenu->ItemLinks()->Add()->SetItem(Button("CSV"));
        TdxBarButton* exportButton = Button("Export", Glyph(vcl::clBlue, true));
        exportButton->SetButtonStyle(bsDropDown);
        exportButton->SetDropDownMenu(exportMenu);
        TdxBar* standard = NewBar(form_, manager_, "Standard", dsTop, 1,
            { { connect, false }, { grid, true }, { trend, false }, { locked, false }, { exportButton, true } });
        std::vector<std::pair<TdxBarItem*, bool>> registers;
        for (const char* c : { "Read", "Write", "Holding", "Input", "Coils", "Discrete", "Refresh", "Compare",
                 "Archive", "Verify", "Statistics", "Print", "Log", "Alarms", "Setup", "Clock" })
            registers.push_back({ Button(c), std::string(c) == "Holding" });
        NewBar(form_, manager_, "Registers", dsTop, 2, registers);
        NewBar(form_, manager_, "Units", dsLeft, 0,
            { { Button("Unit 1", Glyph(vcl::clRed, true)), false }, { Button("Unit 2", Glyph(vcl::clGreen, true)), false },
                { Button("Unit 3", Glyph(vcl::clNavy, true)), true } });
        TdxBar* status = NewBar(form_, manager_, "Status", dsBottom, 0, { { Button("Ready"), false } });
        status->SetBorderStyle(bbsNone);
        status->SetWholeRow(true);

        // The maximized child puts its three buttons on the main menu bar.
        auto* child = vcl::Create<vcl::TForm>(vcl::Application());
        child->SetFormStyle(vcl::fsMDIChild);
        child->SetCaption("Unit 1");
        child->Show();
        child->SetWindowState(vcl::wsMaximized);

        // A second window: its menu bar shows only the flat close button.
        vcl::Application()->CreateForm(second_);
        second_->SetCaption("Registers");
        second_->SetBounds(0, 340, 300, 90);
        second_->Show();
        auto* secondManager = vcl::Create<TdxBarManager>(second_);
        secondManager->SetStyle(style);
        secondManager->SetShowCloseButton(true);
        secondManager->SetFlatCloseButton(true);
        TdxBar* secondMenu = NewBar(second_, secondManager, "Main Menu", dsTop, 0,
            { { Button("&Unit"), false }, { Button("&Window"), false } });
        secondMenu->SetIsMainMenu(true);
        secondMenu->SetWholeRow(true);

        // Captions are unique among a manager's bars: the docked "Units" already has its own.
        TdxBar* floating = NewBar(form_, manager_, "Polling", dsNone, 0,
            { { Button("Poll all"), false }, { Button("Stop"), false }, { Button("Reset"), true } });
        floating->SetVisible(false);
        floating->SetShowMark(false);
        floating->SetFloatLeft(560);
        floating->SetFloatTop(10);
        floating->SetVisible(true);
        Pump();

        // The mouse rests on the second down button.
        if (TdxBarControl* bar = standard->Control()) {
            const win::RECT r = standard->ItemLinks()->Items(2)->ItemRect();
            win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            win::ClientToScreen(bar->Handle(), &p);
            win::InputMouseMove(p);
            Pump();
        }

        auto* menu = vcl::Create<TdxBarPopupMenu>(form_);
        menu->SetUseRecentItems(true);
        TdxBarButton* open = Button("&Open...", Glyph(vcl::clYellow, false));
        TdxBarButton* showGrid = Button("Show &Grid");
        showGrid->SetButtonStyle(bsChecked);
        showGrid->SetDown(true);
        TdxBarButton* disabled = Button("&Clear Counters");
        disabled->SetEnabled(false);
        auto* edit = vcl::Create<TdxBarEdit>(form_);
        edit->SetCaption("&Name");
        edit->SetText("Unit 1");
        auto* combo = vcl::Create<TdxBarCombo>(form_);
        combo->SetCaption("&Port");
        for (const char* s : { "COM1", "COM2" })
            combo->Items()->Add(s);
        combo->SetItemIndex(0);
        const std::vector<std::pair<TdxBarItem*, bool>> entries = { { open, false }, { Button("&Save"), false },
            { showGrid, true }, { disabled, false }, { edit, true }, { combo, false },
            { Button("&Factory Defaults"), true }, { Button("E&xport CSV"), false } };
        for (const auto& [item, beginGroup] : entries) {
            TdxBarItemLink* link = menu->ItemLinks()->Add();
            link->SetItem(item);
            link->SetBeginGroup(beginGroup);
        }
        // The last two entries were not used lately: they show once the menu is expanded.
        for (int i : { 6, 7 })
            menu->ItemLinks()->Items(i)->SetMostRecentlyUsed(false);
        menu->SetDropDownMode(true);
        menu->Popup(560, 150);
        TdxBarSubMenuControl* window = menu->SubMenuControl();
        EXPECT_TRUE(window);
        if (window) {
            window->ExpandMenu();
            Pump();
            window = menu->SubMenuControl();
        }
        if (window) {
            window->SetSelectedLink(menu->ItemLinks()->Items(1));
            Pump();
        }
        return display_->Snapshot();
    }

    // Null: the renderer as it is; empty: no visual styles.
    const char* colorName_ = nullptr;
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    std::vector<vcl::TOwned<vcl::TBitmap>> glyphs_;
    vcl::TForm* form_ = nullptr;
    vcl::TForm* second_ = nullptr;
    TdxBarManager* manager_ = nullptr;
};

TEST_F(PainterSheet, EveryLookOnOneScreen)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    for (const Look look : { Look { bmsStandard, "bars/standard-sheet" }, Look { bmsEnhanced, "bars/enhanced-sheet" },
             Look { bmsXP, "bars/xp-sheet" } }) {
        SCOPED_TRACE(look.golden);
        TearDown();
        SetUp();
        auto sheet = Sheet(look.style);
        ASSERT_TRUE(sheet);
        // The maximized child sticks out of the MDI client window; the client's sunken edge is
        // drawn all round it all the same.
        win::RECT edge {};
        ASSERT_TRUE(win::GetWindowRect(form_->ClientHandle(), &edge));
        for (const win::POINT p : { win::POINT { edge.left, edge.top }, win::POINT { edge.left, edge.bottom - 5 } })
            EXPECT_EQ(gdi::ColorFromPixel(sheet->At(p.x, p.y)) & 0xFFFFFF, win::GetSysColor(win::COLOR_BTNSHADOW))
                << p.x << "," << p.y;
        for (const win::POINT p : { win::POINT { edge.right - 1, edge.bottom - 1 }, win::POINT { edge.right - 1, edge.top + 5 } })
            EXPECT_EQ(gdi::ColorFromPixel(sheet->At(p.x, p.y)) & 0xFFFFFF, win::GetSysColor(win::COLOR_BTNHIGHLIGHT))
                << p.x << "," << p.y;
        EXPECT_GOLDEN(*sheet, look.golden);
    }
}

} // namespace

// The Office 11 look follows the colour scheme of the visual styles; without visual styles its
// colours are mixed from the system colours and the status bar is drawn without the theme.
TEST_F(PainterSheet, Office11InEveryColourScheme)
{
    struct Scheme {
        const char* colorName; // empty: no visual styles
        const char* golden;
    };
    for (const Scheme scheme : { Scheme { "NormalColor", "bars/office11-normalcolor-sheet" },
             Scheme { "Homestead", "bars/office11-homestead-sheet" },
             Scheme { "Metallic", "bars/office11-metallic-sheet" }, Scheme { "", "bars/office11-system-sheet" } }) {
        SCOPED_TRACE(scheme.golden);
        TearDown();
        colorName_ = scheme.colorName;
        SetUp();
        auto sheet = Sheet(bmsOffice11);
        ASSERT_TRUE(sheet);
        EXPECT_GOLDEN(*sheet, scheme.golden);
    }
    colorName_ = nullptr;
}
