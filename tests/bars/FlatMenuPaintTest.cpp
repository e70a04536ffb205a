// Menus as the painters draw them in a shown sub-menu window: the main window's file menu and the
// entry states as golden pictures, in the Standard and the Flat painter, the selection moving away,
// and the painters' menu measures against the system font.

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/SysColors.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "tests/platform/gdi/GdiFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

// One menu row, filled in order: caption, beginGroup, enabled, selected, down, subItem; for
// example { "&Save Settings", false, true, true } is an enabled, selected entry.
struct Entry {
    std::string caption;
    bool beginGroup = false;
    bool enabled = true;
    bool selected = false;
    bool down = false;
    bool subItem = false;
};

// Turns a surface pixel into a COLORREF so it compares with GetSysColor and ColorToRGB.
win::COLORREF ColorOf(const gdi::Surface& s, int x, int y)
{
    return gdi::ColorFromPixel(s.At(x, y));
}

// Gives each test a fresh headless 640 by 480 screen and application, with a manager and an empty
// popup menu on a shown form; tests that loop call TearDown and SetUp to start each pass from
// scratch.
class MenuPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        // The backend is set before the application initialises, so the windows it makes go to
        // this display.
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->Categories()->Add("Default");
        // Flat unless a test sets another look.
        manager_->SetStyle(bmsFlat);
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
    }
    void TearDown() override
    {
        // The application is ended before dxBarShutdown, and the backend is unset before the
        // display it points to is destroyed.
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }

    // Shows the menu with the entries (dropped down, so Popup returns once it has painted) and
    // answers its window.
    TdxBarSubMenuControl* Show(const std::vector<Entry>& entries)
    {
        TdxBarItemLink* selected = nullptr;
        for (const Entry& e : entries) {
            TdxBarItem* item = nullptr;
            if (e.subItem) {
                item = vcl::Create<TdxBarSubItem>(form_);
            } else {
                auto* button = vcl::Create<TdxBarButton>(form_);
                // A button shows as down only with the checked style, so the style is set before
                // SetDown.
                if (e.down) {
                    button->SetButtonStyle(bsChecked);
                    button->SetDown(true);
                }
                item = button;
            }
            item->SetCaption(e.caption);
            item->SetEnabled(e.enabled);
            TdxBarItemLink* link = menu_->ItemLinks()->Add();
            link->SetItem(item);
            link->SetBeginGroup(e.beginGroup);
            // If several entries are marked selected, the last one wins.
            if (e.selected)
                selected = link;
        }
        // Dropped down, Popup returns once the window shows and has painted.
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        // The selection needs the shown window, and the repaint brings the pixels up to date
        // before a test reads them.
        if (window && selected) {
            window->SetSelectedLink(selected);
            ProcessPaintMessages();
        }
        return window;
    }

    // A row's rectangle in the window's pixels: the one-pixel frame lies outside the client area.
    static win::RECT InWindow(TdxBarSubMenuControl* window, win::RECT r)
    {
        win::POINT origin { 0, 0 };
        // The client origin on the screen less the window's own position is the frame's width: a
        // window at 10,10 whose client area starts at 11,11 moves the row by 1,1.
        win::ClientToScreen(window->Handle(), &origin);
        win::OffsetRect(&r, origin.x - window->Left(), origin.y - window->Top());
        return r;
    }

    std::unique_ptr<gdi::Surface> Pixels(TdxBarSubMenuControl* window)
    {
        // The window's whole pixels, frame included, which is why rows are moved with InWindow.
        return display_->WindowPixels(window->Handle());
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
};

TEST_F(MenuPaint, TheMainWindowsFileMenuInTheFlatLook)
{
    // "Save Settings" is under the mouse; restoring the factory defaults is not possible now.
    TdxBarSubMenuControl* window = Show({ { "&Load Settings" }, { "&Save Settings", false, true, true },
        { "&Restore Factory Defaults", true, false } });
    ASSERT_TRUE(window);
    // The fixture's Flat style must have given the window the Flat painter, or the golden picture
    // would test the wrong look.
    ASSERT_EQ(window->Painter(), TdxBarItemControlFlatPainter::Painter());
    auto shown = Pixels(window);
    ASSERT_TRUE(shown);
    EXPECT_GOLDEN(*shown, "bars/flat-file-menu");
}

TEST_F(MenuPaint, EntryStatesPerPainter)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    for (const Look look :
        { Look { bmsStandard, "bars/standard-menu-states" }, Look { bmsFlat, "bars/flat-menu-states" } }) {
        SCOPED_TRACE(look.golden);
        // Starts each look from an empty menu; on the first pass this replaces the fixture's own
        // setup.
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        TdxBarSubMenuControl* window
            = Show({ { "&Open..." }, { "&Connect" }, { "Show &Grid", false, true, false, true },
                { "&Units", false, true, false, false, true }, { "E&xport CSV", true, false },
                { "&Disabled", false, false }, { "Checked and &selected", false, true, true, true } });
        ASSERT_TRUE(window);
        auto shown = Pixels(window);
        ASSERT_TRUE(shown);
        EXPECT_GOLDEN(*shown, look.golden);
    }
}

TEST_F(MenuPaint, MovingTheSelectionAwayLeavesNoFrame)
{
    TdxBarSubMenuControl* window = Show({ { "&Load Settings", false, true, true }, { "&Save Settings" } });
    ASSERT_TRUE(window);
    const win::RECT first = InWindow(window, menu_->ItemLinks()->Items(0)->Control()->ItemRect());
    const win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
    // While selected, the first row's ring is drawn in the highlight colour, here at its right
    // edge three pixels down.
    EXPECT_EQ(ColorOf(*Pixels(window), first.right - 1, first.top + 3), highlight);
    window->SetSelectedLink(menu_->ItemLinks()->Items(1));
    ProcessPaintMessages();
    auto shown = Pixels(window);
    // ColorToRGB turns a colour that may name a system colour into plain RGB for the comparison.
    const win::COLORREF column = vcl::ColorToRGB(manager_->GetFlatToolbarsColor());
    const win::COLORREF text = win::GetSysColor(win::COLOR_WINDOW);
    // The ring takes the glyph column's colour on the left and the text area's on the right.
    EXPECT_EQ(ColorOf(*shown, first.left, first.top + 3), column);
    // The top edge near the left lies in the glyph column, so it takes the column's colour, as the
    // left edge does.
    EXPECT_EQ(ColorOf(*shown, first.left + 3, first.top), column);
    EXPECT_EQ(ColorOf(*shown, first.right - 1, first.top + 3), text);
    // The bottom edge ten pixels from the right lies in the text area, which shows the window
    // colour.
    EXPECT_EQ(ColorOf(*shown, first.right - 10, first.bottom - 1), text);
}

TEST_F(MenuPaint, FlatGlyphCellTakesTheBrushOfItsState)
{
    TdxBarSubMenuControl* window = Show({ { "&Load Settings" } });
    ASSERT_TRUE(window);
    TdxBarItemControl* control = menu_->ItemLinks()->Items(0)->Control();
    const auto* flat = TdxBarItemControlFlatPainter::Painter();
    struct Case {
        bool selected, down, pressed, dropDown;
        TdxBarPaintType paintType;
        vcl::TColor color;
    };
    const Case cases[] = {
        { false, false, false, false, ptMenu, manager_->GetFlatToolbarsColor() },
        { true, false, false, false, ptMenu, manager_->GetFlatToolbarsSelColor() },
        { false, true, false, false, ptMenu, manager_->GetFlatToolbarsDownedColor() },
        { true, true, false, false, ptMenu, manager_->GetFlatToolbarsDownedSelColor() },
        { true, false, true, false, ptMenu, manager_->GetFlatToolbarsDownedSelColor() },
        // A down split button whose menu is open looks joined to it.
        { true, true, false, true, ptMenu, manager_->GetFlatToolbarsColor() },
        // Outside menus a plain cell takes the window's entry brush (clWindow in a menu window).
        { false, false, false, false, ptHorz, vcl::clWindow },
    };
    for (const Case& c : cases) {
        // Filling a one-pixel canvas with the brush reads back the brush's colour for each case.
        const win::HBRUSH brush = flat->GlyphBkgndBrush(
            control, c.paintType, true, c.selected, c.down, c.pressed, false, false, c.dropDown);
        gditest::Canvas probe(1, 1);
        const win::RECT pixel { 0, 0, 1, 1 };
        win::FillRect(probe.dc, &pixel, brush);
        EXPECT_EQ(gdi::ColorFromPixel(probe.Pixels().At(0, 0)), vcl::ColorToRGB(c.color))
            << c.selected << c.down << c.pressed << c.dropDown << " " << c.paintType;
    }
}

TEST_F(MenuPaint, DisabledCaptionsAreGreyOnceInFlatAndEngravedInTheBase)
{
    struct Case {
        const TdxBarItemControlPainter* painter;
        bool flat;
        bool selected;
        win::COLORREF first;
        win::COLORREF second;
    };
    const win::COLORREF grey = win::GetSysColor(win::COLOR_GRAYTEXT);
    const Case cases[] = {
        { TdxBarItemControlFlatPainter::Painter(), true, false, grey, grey },
        { TdxBarItemControlPainter::Painter(), false, true, grey, grey },
        { TdxBarItemControlPainter::Painter(), false, false, win::GetSysColor(win::COLOR_BTNHIGHLIGHT),
            win::GetSysColor(win::COLOR_BTNSHADOW) },
    };
    for (const Case& c : cases) {
        // Both start at 1, a value no case expects, so an output the call leaves unset fails.
        win::COLORREF first = 1, second = 1;
        // The second argument is false in these cases, the disabled entries of the test's name.
        c.painter->GetTextColors(nullptr, false, c.selected, c.flat, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    win::COLORREF first = 1, second = 1;
    // With the second argument true and the entry selected, the base painter writes in the
    // highlight text colour, or in button text when the last flag is true.
    TdxBarItemControlPainter::Painter()->GetTextColors(nullptr, true, true, false, first, second);
    EXPECT_EQ(first, win::GetSysColor(win::COLOR_HIGHLIGHTTEXT));
    TdxBarItemControlPainter::Painter()->GetTextColors(nullptr, true, true, true, first, second);
    EXPECT_EQ(first, win::GetSysColor(win::COLOR_BTNTEXT));
}

TEST_F(MenuPaint, MenuMeasuresPerPainterAgainstTheSystemFont)
{
    // t is the height of "0" in the menu's font plus 6; the Flat look grows it by one.
    struct Row {
        TdxBarManagerStyle style;
        int textSizeGrowth;
        int buttonHeightGrowth; // of an entry over the text size
        int glyphColumnOverText; // text area offset less the text size
        int separator;
        int separatorIndent;
        int border;
        int normalItemHeight;
    };
    const Row rows[] = {
        { bmsStandard, 0, 0, 1, 10, 2, 3, 19 },
        { bmsFlat, 1, 2, 3, 5, 8, 2, 20 },
    };
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        manager_->SetStyle(row.style);
        TdxBarSubMenuControl* window = Show({ { "&Load" }, { "&Save", true } });
        ASSERT_TRUE(window);
        const TdxBarPainterClass painter = window->Painter();
        // The base measure t from the window's own canvas; each row gives what a look adds to it.
        const int t = window->Canvas()->TextHeight("0") + 6;
        EXPECT_EQ(window->TextSize(), t + row.textSizeGrowth);
        int height = window->TextSize();
        // Adds the look's extra height to an entry: none in Standard, two pixels in Flat.
        painter->CorrectButtonControlDefaultHeight(height);
        EXPECT_EQ(height, window->TextSize() + row.buttonHeightGrowth);
        TdxBarItemControl* save = menu_->ItemLinks()->Items(1)->Control();
        EXPECT_EQ(painter->TextAreaOffset(save) - window->TextSize(), row.glyphColumnOverText);
        EXPECT_EQ(painter->SubMenuControlBeginGroupSize(), row.separator);
        EXPECT_EQ(painter->SubMenuBeginGroupIndent(), row.separatorIndent);
        EXPECT_EQ(painter->SubMenuControlBorderSize(), row.border);
        int textSize = t, arrowWidth = 0, markHeight = 0, normal = 0;
        painter->SubMenuControlCalcDrawingConsts(window, textSize, arrowWidth, markHeight, normal);
        EXPECT_EQ(normal, row.normalItemHeight);
        // Checked against the text size the call leaves; for 19 the arrow is 19 / 4 = 4, times 3,
        // plus 1, that is 13 pixels wide.
        EXPECT_EQ(arrowWidth, (textSize / 4) * 3 + 1);
        // The window lays its rows out with the separator band between them.
        const win::RECT load = InWindow(window, menu_->ItemLinks()->Items(0)->Control()->ItemRect());
        const win::RECT saveRect = InWindow(window, save->ItemRect());
        // The first row starts just inside the border.
        EXPECT_EQ(load.left, row.border);
        // The second entry begins a group, so the gap between the rows is the separator band.
        EXPECT_EQ(saveRect.top - load.bottom, row.separator);
        window->Hide();
    }
}

// The parts of a menu beyond plain entries, in each built look: an entry's image with its
// shortcut, a drop-down button's arrow part, a sub item's arrow, the side strip, a background
// picture and the expand mark of a personalised menu; and a menu cut by the work area with both
// scroll arrows.
class MenuParts : public MenuPaint {
protected:
    // Fills the bitmap with back and an inner rectangle three pixels in with front; for 16 by 16
    // the inner part runs from 3 to 13, so the corners keep the back colour.
    static void Paint(vcl::TBitmap* b, vcl::TColor back, vcl::TColor front, int w, int h)
    {
        b->SetSize(w, h);
        b->Canvas()->Brush()->SetColor(back);
        b->Canvas()->FillRect(win::RECT { 0, 0, w, h });
        b->Canvas()->Brush()->SetColor(front);
        b->Canvas()->FillRect(win::RECT { 3, 3, w - 3, h - 3 });
    }
    // Creates a button with the caption, adds it as the menu's next link and returns it for
    // further settings.
    TdxBarButton* Button(const char* caption)
    {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption(caption);
        menu_->ItemLinks()->Add()->SetItem(button);
        return button;
    }
};

TEST_F(MenuParts, EveryPartPerPainter)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* parts;
        const char* scrolled;
        bool personalised; // the look has personalised menus with their expand mark
    };
    for (const Look look : { Look { bmsStandard, "bars/standard-menu-parts", "bars/standard-menu-scrolled", false },
             Look { bmsEnhanced, "bars/enhanced-menu-parts", "bars/enhanced-menu-scrolled", true },
             Look { bmsFlat, "bars/flat-menu-parts", "bars/flat-menu-scrolled", true },
             Look { bmsXP, "bars/xp-menu-parts", "bars/xp-menu-scrolled", true },
             Look { bmsOffice11, "bars/office11-menu-parts", "bars/office11-menu-scrolled", true } }) {
        SCOPED_TRACE(look.parts);
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        // Links in order: 0 Open, 1 Send To, 2 Recent Files, 3 Exit, 4 Properties.
        TdxBarButton* open = Button("&Open...");
        // A glyph whose bottom-left pixel (fuchsia) is its transparent colour.
        Paint(open->Glyph(), vcl::clFuchsia, static_cast<vcl::TColor>(win::RGB(0, 120, 200)), 16, 16);
        open->SetShortCut(0x4000 | 'O');
        TdxBarButton* send = Button("Se&nd To");
        auto* targets = vcl::Create<TdxBarPopupMenu>(form_);
        // The drop-down button needs a menu of its own to show its arrow part.
        targets->ItemLinks()->Add()->SetItem(open);
        send->SetButtonStyle(bsDropDown);
        send->SetDropDownMenu(targets);
        auto* recent = vcl::Create<TdxBarSubItem>(form_);
        recent->SetCaption("&Recent Files");
        menu_->ItemLinks()->Add()->SetItem(recent);
        Button("E&xit");
        menu_->ItemLinks()->Items(3)->SetBeginGroup(true);
        // A rarely used entry: the personalised menu hides it behind the expand mark.
        Button("&Properties");
        menu_->SetUseRecentItems(true);
        menu_->ItemLinks()->Items(4)->SetMostRecentlyUsed(false);
        // A side strip 14 pixels wide, painted by OnPaintBar with a vertical gradient.
        menu_->SetBarSize(14);
        menu_->OnPaintBar = [](rtl::TObject*, vcl::TCanvas* canvas, const win::RECT& r) {
            DrawVerticalGradient(canvas, r, 0, 0, 40, 0, 160, 60);
        };
        Paint(menu_->BackgroundBitmap(), static_cast<vcl::TColor>(win::RGB(250, 240, 200)),
            static_cast<vcl::TColor>(win::RGB(230, 212, 150)), 12, 12);
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        ASSERT_TRUE(window);
        // Only the looks marked personalised show the expand mark for the entry that is not most
        // recently used.
        ASSERT_EQ(window->MarkExists(), look.personalised);
        auto shown = Pixels(window);
        ASSERT_TRUE(shown);
        EXPECT_GOLDEN(*shown, look.parts);
        window->Hide();

        // Taller than the work area: cut, scrolled three rows down, both arrows show.
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        // Thirty rows, more than the 480-pixel screen holds, so the window is cut and can scroll.
        for (int i = 0; i < 30; ++i)
            Button(("Entry &" + std::to_string(i + 1)).c_str());
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        window = menu_->SubMenuControl();
        ASSERT_TRUE(window);
        // Scrolled three rows down so the window has rows both above and below, and both arrows
        // show; the repaint brings the pixels up to date.
        window->SetTopIndex(3);
        ProcessPaintMessages();
        ASSERT_TRUE(window->UpArrowExists());
        ASSERT_TRUE(window->DownArrowExists());
        shown = Pixels(window);
        ASSERT_TRUE(shown);
        EXPECT_GOLDEN(*shown, look.scrolled);
        window->Hide();
    }
}

} // namespace
