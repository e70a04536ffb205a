// The Flat painter drawing the entries of a shown popup menu through their item controls: the
// caption comes from the link, the state from the item, the measures from the sub-menu window.

#include "bars/dxBarFlatPainter.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "tests/bars/PopupMenuFixture.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace bars;

// The command menu of the menu tests with the captions of the main window's file menu.
class FlatMenuControls : public bars::testing::PopupMenuFixture {
protected:
    void SetUp() override
    {
        PopupMenuFixture::SetUp();
        const char* captions[] = { "&Load Settings", "&Save Settings", "&Restore Factory Defaults" };
        for (int i = 0; i < 3; ++i)
            buttons_[i]->SetCaption(captions[i]);
    }
};

TEST_F(FlatMenuControls, EntriesTakeCaptionStateAndMeasuresFromTheirControls)
{
    buttons_[2]->SetEnabled(false);
    const auto* painter = TdxBarItemControlFlatPainter::Painter();
    int textAreaOffset = -1;
    win::COLORREF selectedFrame = 0, disabledInk = 0;
    bool inkInFirst = false;
    onShown_ = [&] {
        TdxBarItemControl* first = menu_->ItemLinks()->Items(0)->Control();
        TdxBarItemControl* last = menu_->ItemLinks()->Items(2)->Control();
        ASSERT_TRUE(first && last);
        textAreaOffset = painter->TextAreaOffset(first) - menu_->SubMenuControl()->TextSize();
        gditest::Canvas c(200, 24);
        win::RECT r { 0, 0, 200, 24 };
        painter->DrawGlyphAndTextInSubMenu(first, c.dc, r, true, true, false);
        selectedFrame = gdi::ColorFromPixel(c.Pixels().At(100, 0));
        for (int x = r.left; x < r.left + 40 && !inkInFirst; ++x)
            for (int y = 4; y < 20; ++y)
                inkInFirst = inkInFirst || gdi::ColorFromPixel(c.Pixels().At(x, y)) == 0;
        gditest::Canvas d(200, 24);
        win::RECT s { 0, 0, 200, 24 };
        painter->DrawGlyphAndTextInSubMenu(last, d.dc, s, false, true, false);
        const win::COLORREF grey = win::GetSysColor(win::COLOR_GRAYTEXT);
        for (int x = s.left; x < s.left + 40; ++x)
            for (int y = 4; y < 20; ++y)
                if (gdi::ColorFromPixel(d.Pixels().At(x, y)) == grey)
                    disabledInk = grey;
        win::InputKey(win::VK_ESCAPE, true);
        win::InputKey(win::VK_ESCAPE, false);
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(textAreaOffset, 3) << "the Flat text area starts TextSize + 3 into a menu entry";
    EXPECT_EQ(selectedFrame, win::GetSysColor(win::COLOR_HIGHLIGHT));
    EXPECT_TRUE(inkInFirst) << "the caption is written in button text";
    EXPECT_EQ(disabledInk, win::GetSysColor(win::COLOR_GRAYTEXT)) << "a disabled entry is grey";
}

TEST_F(FlatMenuControls, TheShownMenuPaintsEveryRowThroughTheEntryRoutine)
{
    manager_->SetStyle(bmsFlat);
    buttons_[2]->SetEnabled(false);
    const auto* painter = TdxBarItemControlFlatPainter::Painter();
    // Dropped down, Popup returns once the window shows and has painted.
    menu_->SetDropDownMode(true);
    menu_->Popup(10, 10);
    TdxBarSubMenuControl* window = menu_->SubMenuControl();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Painter(), painter);
    const auto shown = display_->WindowPixels(window->Handle());
    ASSERT_TRUE(shown);
    for (int i = 0; i < 3; ++i) {
        TdxBarItemControl* control = menu_->ItemLinks()->Items(i)->Control();
        // The window's pixels include its one-pixel frame around the client area.
        win::RECT r = control->ItemRect();
        win::OffsetRect(&r, 1, 1);
        const int w = r.right - r.left, h = r.bottom - r.top;
        gditest::Canvas expected(w, h);
        win::SelectObject(expected.dc, window->Font()->Handle());
        win::RECT entry { 0, 0, w, h };
        painter->DrawGlyphAndTextInSubMenu(control, expected.dc, entry, false, true, false);
        // The glyph cell (inside the ring, h - 2 square) is painted by the glyph cascade into the
        // window's own canvas, so only the window shows it.
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!(x >= 1 && x < h - 1 && y >= 1 && y < h - 1))
                    differing += gdi::ColorFromPixel(shown->At(r.left + x, r.top + y))
                    != gdi::ColorFromPixel(expected.Pixels().At(x, y));
        EXPECT_EQ(differing, 0) << "row " << i;
    }
    window->Hide();
}

TEST_F(FlatMenuControls, RowsMeasureCaptionAndShortCutAndShowTheShortCutBeforeTheArrowColumn)
{
    manager_->SetStyle(bmsFlat);
    buttons_[0]->SetShortCut(0x4000 | 'L');
    menu_->SetDropDownMode(true);
    menu_->Popup(10, 10);
    TdxBarSubMenuControl* window = menu_->SubMenuControl();
    ASSERT_TRUE(window);
    const int ts = window->TextSize();
    auto textWidth = [&](const std::string& text) {
        win::SIZE extent {};
        win::GetTextExtentPoint32A(window->Canvas()->Handle(), text, static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    const std::string shortCut = rtl::ShortCutToText(0x4000 | 'L');
    TdxBarItemControl* withShortCut = menu_->ItemLinks()->Items(0)->Control();
    TdxBarItemControl* plain = menu_->ItemLinks()->Items(1)->Control();
    // Caption without its accelerator mark, two text sizes and 6 pixels; the shortcut's text and
    // a gap of the text size less 6; the Flat painter adds 9 to the width and 2 to the height.
    EXPECT_EQ(plain->Width(ptMenu), textWidth("Save Settings") + 2 * ts + 6 + 9);
    EXPECT_EQ(withShortCut->Width(ptMenu),
        textWidth("Load Settings") + 2 * ts + 6 + textWidth(shortCut) + (ts - 6) + 9);
    EXPECT_EQ(plain->Height(ptMenu), ts + 2);

    // The shortcut's text ends the height of the row plus 5 before its right edge.
    const auto shown = display_->WindowPixels(window->Handle());
    ASSERT_TRUE(shown);
    // Smoothed text has few pixels of the text colour itself: ink is what is clearly dark.
    auto Dark = [](win::COLORREF c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 96; };
    auto inkIn = [&](const win::RECT& row, int left, int right) {
        int ink = 0;
        for (int y = row.top + 2; y < row.bottom - 2; ++y)
            for (int x = left; x < right; ++x)
                ink += Dark(gdi::ColorFromPixel(shown->At(x, y)));
        return ink;
    };
    for (TdxBarItemControl* control : { withShortCut, plain }) {
        const win::RECT r = control->ItemRect();
        const int end = r.right - (r.bottom - r.top) - 5;
        const bool hasShortCut = control == withShortCut;
        EXPECT_EQ(inkIn(r, end - textWidth(shortCut), end) > 0, hasShortCut) << hasShortCut;
        // A smoothed glyph may reach a pixel past its advance.
        EXPECT_EQ(inkIn(r, end + 1, r.right), 0) << "nothing in the arrow column";
    }
    window->Hide();
}

} // namespace
