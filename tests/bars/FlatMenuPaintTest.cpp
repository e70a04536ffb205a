// Menus as the Flat painter draws them: the main window's file menu and the entry states, as
// golden pictures, plus the painters' menu measures. The pictures are composed the way a sub-menu
// window lays its entries out: a border, the client ring, entries TextSize + 2 high, a 5-pixel
// group band, the shortcut right-aligned with the entry height + 5 to spare.

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarPainterChoice.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarManager.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Environment.h"
#include "platform/win/Rects.h"
#include "platform/win/SysColors.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Window.h"
#include "tests/platform/gdi/GdiFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace bars;

struct Entry {
    Entry(std::string caption, std::string shortcut = "", bool beginGroup = false, bool enabled = true,
        bool selected = false, bool down = false, bool subItem = false)
        : caption(std::move(caption))
        , shortcut(std::move(shortcut))
        , beginGroup(beginGroup)
        , enabled(enabled)
        , selected(selected)
        , down(down)
        , subItem(subItem)
    {
    }
    std::string caption;
    std::string shortcut;
    bool beginGroup;
    bool enabled;
    bool selected;
    bool down;
    bool subItem;
};

// The colour of a pixel as a COLORREF.
win::COLORREF ColorAt(gditest::Canvas& c, int x, int y)
{
    return gdi::ColorFromPixel(c.Pixels().At(x, y));
}

class FlatMenuPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::TForm* form = nullptr;
        vcl::Application()->CreateForm(form);
        manager_ = vcl::Create<TdxBarManager>(form);
        win::NONCLIENTMETRICS metrics;
        win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        font_ = win::CreateFontIndirect(&metrics.lfMenuFont);
        for (auto [brush, color] : { std::pair { &column_, manager_->GetFlatToolbarsColor() },
                 std::pair { &border_, manager_->GetFlatToolbarsBorderColor() },
                 std::pair { &sel_, manager_->GetFlatToolbarsSelColor() },
                 std::pair { &downed_, manager_->GetFlatToolbarsDownedColor() },
                 std::pair { &downedSel_, manager_->GetFlatToolbarsDownedSelColor() } })
            *brush = win::CreateSolidBrush(vcl::ColorToRGB(color));
    }
    void TearDown() override
    {
        for (win::HBRUSH brush : { column_, border_, sel_, downed_, downedSel_ })
            win::DeleteObject(brush);
        win::DeleteObject(font_);
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }

    // The sub-menu window's text size: the height of "0" plus 6, grown by the Flat painter.
    int TextSize(win::HDC dc) const
    {
        win::SIZE zero {};
        win::GetTextExtentPoint32A(dc, "0", 1, &zero);
        int textSize = zero.cy + 6;
        int arrowWidth = 0, markHeight = 0, normalHeight = 0;
        TdxBarItemControlFlatPainter::Painter()->SubMenuControlCalcDrawingConsts(
            nullptr, textSize, arrowWidth, markHeight, normalHeight);
        return textSize;
    }

    // Draws the menu at (0, 0) of a canvas made to its size; answers the canvas.
    std::unique_ptr<gditest::Canvas> DrawMenu(const std::vector<Entry>& entries)
    {
        const auto* painter = TdxBarItemControlFlatPainter::Painter();
        gditest::Canvas probe(1, 1);
        win::SelectObject(probe.dc, font_);
        const int textSize = TextSize(probe.dc);
        int entryHeight = textSize;
        painter->CorrectButtonControlDefaultHeight(entryHeight);
        int width = 0;
        int height = 0;
        for (const Entry& e : entries) {
            win::SIZE caption {}, shortcut {};
            const std::string text = GetTextOf(e.caption);
            win::GetTextExtentPoint32A(probe.dc, text, static_cast<int>(text.size()), &caption);
            int w = caption.cx + 2 * textSize + 3 + 3;
            if (!e.shortcut.empty()) {
                win::GetTextExtentPoint32A(
                    probe.dc, e.shortcut, static_cast<int>(e.shortcut.size()), &shortcut);
                w += shortcut.cx + textSize - 6;
            }
            painter->CorrectButtonControlDefaultWidth(nullptr, w);
            width = std::max(width, w);
            height += entryHeight + (e.beginGroup ? painter->SubMenuControlBeginGroupSize() : 0);
        }
        // The window: its border, the client ring, the entries one pixel inside it.
        const int border = painter->SubMenuControlBorderSize() - 1;
        const int clientW = width + 4 - 2;
        const int clientH = height + 3 - 1;
        auto canvas = std::make_unique<gditest::Canvas>(clientW + 2 * border, clientH + 2 * border);
        const win::HDC dc = canvas->dc;
        win::SelectObject(dc, font_);
        win::RECT window { 0, 0, clientW + 2 * border, clientH + 2 * border };
        win::FrameRect(dc, &window, border_);
        win::RECT client = window;
        win::InflateRect(&client, -border, -border);
        win::FrameRect(dc, &client, painter->SubMenuControlToolbarItemsBrush(nullptr));
        const win::RECT column { client.left, client.top + 1, client.left + 1, client.bottom - 1 };
        win::FillRect(dc, &column, column_);

        const int textAreaOffset = textSize + 3;
        int top = client.top + 1;
        const int left = client.left + 1;
        const int right = client.right - 1;
        for (const Entry& e : entries) {
            if (e.beginGroup) {
                const int band = painter->SubMenuControlBeginGroupSize();
                painter->DrawMenuGroupSeparator(dc, win::RECT { left, top, right, top + band },
                    textAreaOffset, column_, painter->SubMenuControlToolbarItemsBrush(nullptr), false);
                top += band;
            }
            const win::RECT entryRect { left, top, right, top + entryHeight };
            TdxBarFlatMenuEntryLook look { column_, painter->SubMenuControlToolbarItemsBrush(nullptr), sel_,
                downed_, downedSel_ };
            look.enabled = e.enabled;
            look.selected = e.selected;
            look.down = e.down;
            win::RECT r = entryRect;
            painter->DrawMenuEntry(dc, r, e.caption, look);
            if (!e.shortcut.empty()) {
                r.right -= entryHeight + 5;
                painter->DrawItemText(
                    nullptr, dc, e.shortcut, r, 2, e.enabled, e.selected, false, false, true);
            }
            if (e.subItem) {
                const int arrowSize = std::max(4, textSize / 5);
                win::RECT arrow = entryRect;
                arrow.left = arrow.right - textSize + arrowSize;
                painter->DrawLargeItemArrow(dc, arrow, atRight, arrowSize, false, e.enabled, true);
            }
            top += entryHeight;
        }
        return canvas;
    }

    TdxBarManager* manager_ = nullptr;
    win::HFONT font_;
    win::HBRUSH column_, border_, sel_, downed_, downedSel_;
};

TEST_F(FlatMenuPaint, TheMainWindowsFileMenu)
{
    // "Save Settings" is under the mouse; restoring the factory defaults is not possible yet.
    auto canvas = DrawMenu({ { "&Load Settings" }, { "&Save Settings", "", false, true, true },
        { "&Restore Factory Defaults", "", true, false } });
    EXPECT_GOLDEN(canvas->Pixels(), "bars/flat-file-menu");
}

TEST_F(FlatMenuPaint, EntryStates)
{
    auto canvas = DrawMenu({ { "&Open...", "Ctrl+O" }, { "&Connect", "", false, true, true },
        { "Show &Grid", "Ctrl+G", false, true, false, true },
        { "&Units", "", false, true, false, false, true }, { "E&xport CSV", "", true, false },
        { "&Disabled and selected", "", false, false, true },
        { "Checked and &selected", "", false, true, true, true } });
    EXPECT_GOLDEN(canvas->Pixels(), "bars/flat-menu-states");
}

TEST_F(FlatMenuPaint, SelectionFramesTheEntryAndKeepsTheCaptionInButtonText)
{
    auto canvas = DrawMenu({ { "A", "", false, true, true } });
    const win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
    const int w = canvas->Pixels().Width();
    // The selection frame lies one pixel inside the client ring.
    EXPECT_EQ(ColorAt(*canvas, 2, 2), highlight);
    EXPECT_EQ(ColorAt(*canvas, w - 3, 2), highlight);
    // Inside, glyph column and text area share the selected tint.
    const win::COLORREF tint = vcl::ColorToRGB(manager_->GetFlatToolbarsSelColor());
    EXPECT_EQ(ColorAt(*canvas, 4, 6), tint);
    EXPECT_EQ(ColorAt(*canvas, w - 6, 6), tint);
}

TEST_F(FlatMenuPaint, AnUnselectedEntryRepaintsItsRing)
{
    // A stale selection frame is overwritten: the ring takes the column colour on the left and
    // the text area's on the right.
    gditest::Canvas c(60, 22);
    win::RECT all { 0, 0, 60, 22 };
    win::FrameRect(c.dc, &all, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
    TdxBarFlatMenuEntryLook look { column_, win::GetSysColorBrush(win::COLOR_WINDOW), sel_, downed_,
        downedSel_ };
    win::RECT r = all;
    TdxBarItemControlFlatPainter::Painter()->DrawMenuEntry(c.dc, r, "", look);
    const win::COLORREF column = vcl::ColorToRGB(manager_->GetFlatToolbarsColor());
    for (int x : { 0, 10, 22 })
        EXPECT_EQ(ColorAt(c, x, 0), column) << x;
    for (int x : { 24, 40, 59 })
        EXPECT_EQ(ColorAt(c, x, 0), win::GetSysColor(win::COLOR_WINDOW)) << x;
    EXPECT_EQ(ColorAt(c, 59, 10), win::GetSysColor(win::COLOR_WINDOW));
    EXPECT_EQ(ColorAt(c, 0, 10), column);
}

TEST_F(FlatMenuPaint, DisabledCaptionsAreGreyOnceInFlatAndEngravedInTheBase)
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
        win::COLORREF first = 1, second = 1;
        c.painter->GetTextColors(nullptr, false, c.selected, c.flat, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    win::COLORREF first = 1, second = 1;
    TdxBarItemControlPainter::Painter()->GetTextColors(nullptr, true, true, false, first, second);
    EXPECT_EQ(first, win::GetSysColor(win::COLOR_HIGHLIGHTTEXT));
    TdxBarItemControlPainter::Painter()->GetTextColors(nullptr, true, true, true, first, second);
    EXPECT_EQ(first, win::GetSysColor(win::COLOR_BTNTEXT));
}

TEST_F(FlatMenuPaint, MenuMeasuresPerPainter)
{
    // Against the system menu font: entry height, glyph column and separator band.
    gditest::Canvas c(1, 1);
    win::SelectObject(c.dc, font_);
    win::SIZE zero {};
    win::GetTextExtentPoint32A(c.dc, "0", 1, &zero);
    struct Row {
        const TdxBarItemControlPainter* painter;
        int textSize;
        int entryHeight;
        int normalItemHeight;
        int separator;
        int beginGroupIndent;
        int border;
    };
    const int t = zero.cy + 6;
    const Row rows[] = {
        { TdxBarItemControlPainter::Painter(), t, t, 19, 10, 0, 3 },
        { TdxBarItemControlFlatPainter::Painter(), t + 1, t + 3, 20, 5, 8, 2 },
    };
    for (const Row& row : rows) {
        int textSize = t, arrowWidth = 0, markHeight = 0, normalHeight = 0;
        row.painter->SubMenuControlCalcDrawingConsts(nullptr, textSize, arrowWidth, markHeight, normalHeight);
        int entryHeight = textSize;
        row.painter->CorrectButtonControlDefaultHeight(entryHeight);
        EXPECT_EQ(textSize, row.textSize);
        EXPECT_EQ(entryHeight, row.entryHeight);
        EXPECT_EQ(normalHeight, row.normalItemHeight);
        EXPECT_EQ(arrowWidth, (textSize / 4) * 3 + 1);
        EXPECT_EQ(row.painter->SubMenuControlBeginGroupSize(), row.separator);
        EXPECT_EQ(row.painter->SubMenuBeginGroupIndent(), row.beginGroupIndent);
        EXPECT_EQ(row.painter->SubMenuControlBorderSize(), row.border);
    }
}

} // namespace
