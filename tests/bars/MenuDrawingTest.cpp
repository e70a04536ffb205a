// What a shown menu draws beyond its plain entries: the arrow part of a drop-down button, the
// sunken frame of a lowered one, background pictures, and the painter's frame of each row.

#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarCommon.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarPainter.h"
#include "lookandfeel/dxCommon.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/WindowStyles.h"
#include "tests/bars/PopupMenuFixture.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace bars;

class MenuDrawing : public bars::testing::PopupMenuFixture {
protected:
    void SetUp() override
    {
        PopupMenuFixture::SetUp();
        manager_->SetStyle(bmsFlat);
        // Away from the menu, so that no entry is selected by the pointer.
        win::InputMouseMove({ 600, 460 });
        Drain();
    }
    // Shows the menu (Popup returns once it has painted) and takes its pixels.
    TdxBarSubMenuControl* Show()
    {
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        EXPECT_TRUE(window);
        if (window)
            shown_ = display_->WindowPixels(window->Handle());
        return window;
    }
    // A pixel of the shown window at client coordinates (the frame is one pixel wide).
    win::COLORREF At(int x, int y) const { return gdi::ColorFromPixel(shown_->At(x + 1, y + 1)); }
    win::RECT Row(int i) const { return menu_->ItemLinks()->Items(i)->Control()->ItemRect(); }
    int Count(const win::RECT& r, win::COLORREF color) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == color;
        return n;
    }
    static std::unique_ptr<vcl::TBitmap> Picture(win::COLORREF color)
    {
        auto bitmap = std::make_unique<vcl::TBitmap>();
        bitmap->SetSize(8, 8);
        bitmap->Canvas()->Brush()->SetColor(static_cast<vcl::TColor>(color));
        const win::RECT all { 0, 0, 8, 8 };
        bitmap->Canvas()->FillRect(all);
        return bitmap;
    }

    std::unique_ptr<gdi::Surface> shown_;
};

TEST_F(MenuDrawing, DropDownButtonEntryShowsItsArrowPart)
{
    auto* dropDown = vcl::Create<TdxBarPopupMenu>(form_);
    dropDown->ItemLinks()->Add()->SetItem(buttons_[0]);
    buttons_[1]->SetButtonStyle(bsDropDown);
    buttons_[1]->SetDropDownMenu(dropDown);
    TdxBarSubMenuControl* window = Show();
    ASSERT_TRUE(window && shown_);
    const auto* control = static_cast<TdxBarButtonControl*>(menu_->ItemLinks()->Items(1)->Control());
    const win::RECT row = Row(1);
    const win::RECT arrow { row.right - control->ArrowWidth(), row.top, row.right, row.bottom };
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    EXPECT_EQ(At(arrow.left, (arrow.top + arrow.bottom) / 2), shadow) << "the part is framed";
    EXPECT_EQ(At(arrow.right - 1, (arrow.top + arrow.bottom) / 2), shadow);
    win::RECT inside = arrow;
    win::InflateRect(&inside, -1, -1);
    EXPECT_GT(Count(inside, win::GetSysColor(win::COLOR_BTNTEXT)), 3) << "the arrow shows in it";
    // A plain entry has nothing there.
    const win::RECT plain = Row(0);
    const win::RECT same { plain.right - control->ArrowWidth() + 1, plain.top + 1, plain.right - 1,
        plain.bottom - 1 };
    EXPECT_EQ(Count(same, win::GetSysColor(win::COLOR_BTNTEXT)), 0);
    window->Hide();
}

TEST_F(MenuDrawing, LoweredButtonEntryGrowsBySunkenFrame)
{
    TdxBarSubMenuControl* window = Show();
    ASSERT_TRUE(window);
    const win::RECT before = Row(0);
    window->Hide();
    buttons_[0]->SetLowered(true);
    window = Show();
    ASSERT_TRUE(window && shown_);
    const win::RECT row = Row(0);
    const int border = TdxBarItemControlFlatPainter::Painter()->LoweredBorderSize(nullptr);
    EXPECT_EQ(row.bottom - row.top, before.bottom - before.top + 2 * border);
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    EXPECT_EQ(At(row.left + 30, row.top), shadow) << "the sunken frame runs round the row";
    EXPECT_EQ(At(row.left + 30, row.bottom - 1), shadow);
    EXPECT_EQ(At(row.right - 1, (row.top + row.bottom) / 2), shadow);
    window->Hide();
}

// A popup menu's own picture, else the manager's sub-menu picture, shows behind the entries; a
// menu without either keeps its plain face.
TEST_F(MenuDrawing, BackgroundPicturesShowBehindTheEntries)
{
    const win::COLORREF green = win::RGB(0, 200, 0), red = win::RGB(200, 0, 0);
    const auto own = Picture(green), managers = Picture(red);
    struct Case {
        TdxBarManagerStyle style;
        bool menuPicture;
        bool managerPicture;
        win::COLORREF expected;
    };
    const Case cases[] = {
        { bmsFlat, true, true, green },
        { bmsFlat, false, true, red },
        { bmsEnhanced, true, false, green },
        { bmsEnhanced, false, true, red },
    };
    for (const Case& c : cases) {
        manager_->SetStyle(c.style);
        vcl::TBitmap none;
        menu_->SetBackgroundBitmap(c.menuPicture ? own.get() : &none);
        manager_->Backgrounds()->SetSubMenu(c.managerPicture ? managers.get() : &none);
        TdxBarSubMenuControl* window = Show();
        ASSERT_TRUE(window && shown_);
        EXPECT_TRUE(window->IsTransparent());
        // The empty end of the first row.
        const win::RECT row = Row(0);
        EXPECT_GT(Count({ row.right - 12, row.top + 2, row.right - 2, row.bottom - 2 }, c.expected), 20)
            << "style " << c.style << " menu picture " << c.menuPicture;
        window->Hide();
    }
    vcl::TBitmap none;
    menu_->SetBackgroundBitmap(&none);
    manager_->Backgrounds()->SetSubMenu(&none);
    TdxBarSubMenuControl* window = Show();
    ASSERT_TRUE(window && shown_);
    EXPECT_FALSE(window->IsTransparent());
    const win::RECT row = Row(0);
    EXPECT_EQ(Count({ row.right - 12, row.top + 2, row.right - 2, row.bottom - 2 }, green)
            + Count({ row.right - 12, row.top + 2, row.right - 2, row.bottom - 2 }, red),
        0);
    window->Hide();
}

// A window that is no menu and lies in no dock fills through the manager's bar picture.
TEST_F(MenuDrawing, FloatingBarBackgroundTilesTheManagersBarPicture)
{
    const win::COLORREF green = win::RGB(0, 200, 0);
    const auto picture = Picture(green);
    auto* bar = vcl::Create<TCustomdxBarControl>(form_, menu_->ItemLinks());
    const auto* painter = TdxBarItemControlPainter::Painter();
    gditest::Canvas before(20, 10);
    const win::RECT r { 0, 0, 20, 10 };
    painter->BarDrawFloatingBackground(bar, before.dc, r, r, win::GetSysColorBrush(win::COLOR_BTNFACE), vcl::clNone);
    EXPECT_EQ(gdi::ColorFromPixel(before.Pixels().At(5, 5)), win::GetSysColor(win::COLOR_BTNFACE));
    manager_->Backgrounds()->SetBar(picture.get());
    gditest::Canvas after(20, 10);
    painter->BarDrawFloatingBackground(bar, after.dc, r, r, win::GetSysColorBrush(win::COLOR_BTNFACE), vcl::clNone);
    EXPECT_EQ(gdi::ColorFromPixel(after.Pixels().At(5, 5)), green);
    vcl::Free(bar);
}

// The painter frames every shown row (a style draws the recessed frame of a run of hidden
// entries there); the base painter's frame is empty.
class FramePainter : public TdxBarItemControlFlatPainter {
public:
    struct Call {
        int index;
        win::RECT r;
        int indent;
    };
    mutable std::vector<Call> calls;
    void SubMenuControlDrawItemFrame(TdxBarSubMenuControl*, TdxBarItemControl*, HDC, const RECT& r, int index,
        int indent) const override
    {
        calls.push_back({ index, r, indent });
    }
};

class FrameManager : public TdxBarManager {
public:
    using TdxBarManager::TdxBarManager;
    TdxBarPainterClass GetPainterClass() const override { return &painter; }
    static FramePainter painter;
};
FramePainter FrameManager::painter;

TEST_F(MenuDrawing, EveryShownRowIsFramedByThePainter)
{
    vcl::TForm* second = nullptr;
    vcl::Application()->CreateForm(second);
    auto* manager = vcl::Create<FrameManager>(second);
    manager->SetStyle(bmsFlat); // the style change asks for the painter again
    ASSERT_EQ(manager->PainterClass(), &FrameManager::painter);
    auto* menu = vcl::Create<TdxBarPopupMenu>(second);
    menu->SetBarSize(12);
    for (TdxBarButton* button : buttons_)
        menu->ItemLinks()->Add()->SetItem(button);
    FrameManager::painter.calls.clear();
    menu->SetDropDownMode(true);
    menu->Popup(10, 10);
    ASSERT_TRUE(menu->SubMenuControl());
    ASSERT_GE(FrameManager::painter.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const FramePainter::Call& call = FrameManager::painter.calls[static_cast<size_t>(i)];
        EXPECT_EQ(call.index, i);
        const win::RECT row = menu->ItemLinks()->Items(i)->Control()->ItemRect();
        EXPECT_TRUE(win::EqualRect(&call.r, &row));
        EXPECT_EQ(call.r.left - call.indent, 1 + 12) << "the margin reaches from the row to the side strip";
    }
    menu->SubMenuControl()->Hide();
    vcl::Free(second);
}

// A drop-down popup of an entry keeps its size grip and close button on the side away from the
// entry: below the entry the strip is at the bottom, above and left of it at the top.
TEST_F(MenuDrawing, PopupFrameKeepsItsStripAwayFromTheEntry)
{
    TdxBarSubMenuControl* window = Show();
    ASSERT_TRUE(window);
    TdxBarItemControl* control = menu_->ItemLinks()->Items(0)->Control();
    control->ControlActivate(false);
    win::RECT row = Row(0);
    win::MapWindowPoints(window->Handle(), win::HWND(), reinterpret_cast<win::POINT*>(&row), 2);
    win::WNDCLASS wc;
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "BarsNCPopup";
    ASSERT_TRUE(win::RegisterClass(&wc));
    const win::HWND popup = win::CreateWindowEx(0, "BarsNCPopup", "", win::WS_POPUP, row.left, row.bottom, 100,
        80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(popup);
    const int strip = lookandfeel::dxDropDownNCHeight();
    TdxCorner corner = lookandfeel::coTopLeft;
    win::RECT r { 0, 0, 100, 80 };
    dxBarPopupNCCalcSize(popup, r, corner, buttons_[0], false);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 79) << "without the panel only the border";
    EXPECT_EQ(corner, lookandfeel::coTopLeft);
    r = { 0, 0, 100, 80 };
    dxBarPopupNCCalcSize(popup, r, corner, buttons_[0], true);
    EXPECT_EQ(corner, lookandfeel::coBottomRight);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.bottom, 79 - strip);
    win::SetWindowPos(popup, win::HWND(), row.left - 200, row.top - 100, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    r = { 0, 0, 100, 80 };
    dxBarPopupNCCalcSize(popup, r, corner, buttons_[0], true);
    EXPECT_EQ(corner, lookandfeel::coTopLeft);
    EXPECT_EQ(r.top, 1 + strip);
    EXPECT_EQ(r.bottom, 79);
    // An item with no active control: the border alone.
    r = { 0, 0, 100, 80 };
    dxBarPopupNCCalcSize(popup, r, corner, buttons_[2], true);
    EXPECT_EQ(r.bottom, 79);
    win::DestroyWindow(popup);
    window->Hide();
}

} // namespace
