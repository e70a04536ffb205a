// The toolbar window's frame in tables: the zone each point of a floating or docked bar falls in,
// the frame each docking style and look takes, and sizing a floating bar by each edge.

#include "ToolbarWindowFixture.h"

#include "platform/win/CaptionTracking.h"
#include "platform/win/Messages.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "bars/dxBarPainter.h"

namespace {

using namespace bars;

class ToolbarFrameTest : public ToolbarWindowFixture {
protected:
    // The zone a client point answers and the meaning the bar keeps for the next button-down.
    struct Zone {
        win::LRESULT answer;
        int hitTest;
    };
    static Zone HitAt(TdxBarControl* control, win::POINT client)
    {
        const win::POINT screen = control->ClientToScreen(client);
        const win::LRESULT answer = control->NCHitTest(screen);
        return { answer, control->HitTest() };
    }
    static win::POINT Centre(const win::RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
};

TEST_F(ToolbarFrameTest, ZonesOfAFloatingBar)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* name;
        Zone closeButton;
    };
    // The Standard look has the window system's close button: the point answers it as such. The
    // Flat look's button is the bar's own, in its client area, pressed on the next button-down.
    for (const Look look : { Look { bmsStandard, "standard", { win::HTCLOSE, win::HTCLIENT } },
             Look { bmsFlat, "flat", { win::HTCLIENT, win::HTCLOSE } } }) {
        SCOPED_TRACE(look.name);
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        TdxBar* bar = NewFloatingBar(300, 200);
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        const win::RECT window = WindowRect(bar);
        const win::POINT origin = control->ClientToScreen(win::POINT { 0, 0 });
        // Window coordinates made client ones: the frame lies at negative client coordinates.
        auto fromWindow = [&](int x, int y) { return win::POINT { window.left + x - origin.x, window.top + y - origin.y }; };
        const int width = window.right - window.left, height = window.bottom - window.top;
        const win::RECT caption = control->CaptionRect();
        const win::RECT firstItem = bar->ItemLinks()->Items(0)->ItemRect();
        const win::RECT lastItem = bar->ItemLinks()->Items(2)->ItemRect();
        struct Case {
            const char* where;
            win::POINT p;
            Zone expected;
        };
        const Case cases[] = {
            { "caption", { caption.left + 4, Centre(caption).y }, { win::HTCLIENT, win::HTCAPTION } },
            { "close button", Centre(control->CloseButtonRect()), look.closeButton },
            { "an item", Centre(firstItem), { win::HTCLIENT, win::HTNOWHERE } },
            { "empty client area", { control->ClientWidth() - 1, lastItem.top - 1 }, { win::HTCLIENT, win::HTCAPTION } },
            { "left edge", fromWindow(0, height / 2), { win::HTLEFT, win::HTLEFT } },
            { "right edge", fromWindow(width - 1, height / 2), { win::HTRIGHT, win::HTRIGHT } },
            { "top edge", fromWindow(width / 2, 0), { win::HTTOP, win::HTTOP } },
            { "bottom edge", fromWindow(width / 2, height - 1), { win::HTBOTTOM, win::HTBOTTOM } },
            // Never diagonally: a corner sizes along the edge the pointer is nearest across.
            { "top-left corner, on the top band", fromWindow(1, 0), { win::HTTOP, win::HTTOP } },
            { "top-left corner, below the band", fromWindow(0, manager_->PainterClass()->BorderSizeY() + 1), { win::HTLEFT, win::HTLEFT } },
            { "bottom-right corner, on the bottom band", fromWindow(width - 2, height - 1), { win::HTBOTTOM, win::HTBOTTOM } },
            { "bottom-right corner, above the band", fromWindow(width - 1, height - manager_->PainterClass()->BorderSizeY() - 2),
                { win::HTRIGHT, win::HTRIGHT } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.where);
            const Zone z = HitAt(control, c.p);
            EXPECT_EQ(z.answer, c.expected.answer);
            EXPECT_EQ(z.hitTest, c.expected.hitTest);
        }
    }
}

TEST_F(ToolbarFrameTest, ZonesOfDockedBarsAndTheStatusBar)
{
    manager_->SetStyle(bmsFlat);
    TdxBar* bar = NewBar("Tools", dsTop, { "Connect", "Poll" });
    // Across the whole row: room after its items.
    bar->SetVisible(false);
    bar->SetWholeRow(true);
    bar->SetVisible(true);
    TdxBar* status = NewBar("Status", dsBottom, { "Ready" });
    status->SetVisible(false);
    status->SetBorderStyle(bbsNone);
    status->SetWholeRow(true);
    status->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->MarkExists()) << "the Flat look offers quick customizing at the mark";
    const win::RECT item = bar->ItemLinks()->Items(1)->ItemRect();
    struct Case {
        const char* where;
        TdxBarControl* control;
        win::POINT p;
        Zone expected;
    };
    TdxBarControl* statusControl = status->Control();
    ASSERT_TRUE(statusControl);
    ASSERT_TRUE(statusControl->SizeGripVisible());
    const Case cases[] = {
        { "grip", control, { -3, control->ClientHeight() / 2 }, { win::HTCLIENT, win::HTCAPTION } },
        { "an item", control, Centre(item), { win::HTCLIENT, win::HTCLIENT } },
        { "empty end of the line", control, { item.right + 2, item.top + 2 }, { win::HTCLIENT, win::HTCAPTION } },
        { "the mark", control, Centre(control->MarkRect()), { win::HTCLIENT, win::HTNOWHERE } },
        { "status bar's empty end", statusControl, { statusControl->ClientWidth() - 20, 8 },
            { win::HTCLIENT, win::HTCAPTION } },
        { "status bar's size grip", statusControl, Centre(statusControl->SizeGripRect()),
            { win::HTBOTTOMRIGHT, win::HTBOTTOMRIGHT } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Zone z = HitAt(c.control, c.p);
        EXPECT_EQ(z.answer, c.expected.answer);
        EXPECT_EQ(z.hitTest, c.expected.hitTest);
    }
}

TEST_F(ToolbarFrameTest, FramePerDockingStyleAndLook)
{
    const int frameX = win::GetSystemMetrics(win::SM_CXFRAME);
    const int frameY = win::GetSystemMetrics(win::SM_CYFRAME);
    win::NONCLIENTMETRICS metrics;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const int smallCaption = metrics.iSmCaptionHeight;
    const int statusGrip = win::GetSystemMetrics(win::SM_CXHSCROLL);
    // Frame widths: left, top, right, bottom.
    struct Case {
        const char* name;
        TdxBarManagerStyle look;
        TdxBarDockingStyle style;
        bool statusBar;
        win::RECT frame;
    };
    const Case cases[] = {
        // A floating frame: the sizing border, then the caption strip and the line below it; the
        // Standard look adds its raised border inside (four pixels at the sides, two above the
        // items and one below them).
        { "standard floating", bmsStandard, dsNone, false,
            { frameX + 4, frameY + smallCaption + 1 + 2, frameX + 4, frameY + 1 } },
        { "flat floating", bmsFlat, dsNone, false, { frameX, frameY + smallCaption + 1, frameX, frameY } },
        // Docked: two pixels round the bar, and the grip before its items: two stripes of three
        // pixels with two before and one after them in the Standard look, one stripe in the Flat.
        { "standard top", bmsStandard, dsTop, false, { 2 + 2 + 3 + 3 + 1, 2, 2, 2 } },
        { "standard left", bmsStandard, dsLeft, false, { 2, 2 + 2 + 3 + 3 + 1, 2, 2 } },
        { "flat top", bmsFlat, dsTop, false, { 2 + 1 + 3 + 2, 2, 2, 2 } },
        { "flat left", bmsFlat, dsLeft, false, { 2, 2 + 1 + 3 + 2, 2, 2 } },
        // A status bar: the strip above it and its size grip.
        { "standard status bar", bmsStandard, dsBottom, true, { 0, 2, statusGrip, 0 } },
        { "flat status bar", bmsFlat, dsBottom, true, { 0, 2, statusGrip, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        manager_->SetStyle(c.look);
        TdxBar* bar = c.style == dsNone ? NewFloatingBar(300, 200) : NewBar("Tools", c.style, { "Connect", "Poll" });
        if (c.statusBar) {
            bar->SetVisible(false);
            bar->SetBorderStyle(bbsNone);
            bar->SetWholeRow(true);
            bar->SetVisible(true);
        }
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        const win::RECT window = WindowRect(bar);
        const win::POINT origin = control->ClientToScreen(win::POINT { 0, 0 });
        const win::RECT frame { origin.x - window.left, origin.y - window.top,
            window.right - origin.x - control->ClientWidth(), window.bottom - origin.y - control->ClientHeight() };
        EXPECT_EQ(frame.left, c.frame.left);
        EXPECT_EQ(frame.top, c.frame.top);
        EXPECT_EQ(frame.right, c.frame.right);
        EXPECT_EQ(frame.bottom, c.frame.bottom);
        // The bar's own account of its frame agrees with the window's.
        EXPECT_EQ(bar->BarNCSizeX(c.style), frame.left + frame.right);
        EXPECT_EQ(bar->BarNCSizeY(c.style), frame.top + frame.bottom);
    }
}

TEST_F(ToolbarFrameTest, SizingAFloatingBarSnapsToItsLayouts)
{
    TdxBar* bar = NewFloatingBar(300, 200);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::RECT window = WindowRect(bar);
    const int ncWidth = (window.right - window.left) - control->ClientWidth();
    const int ncHeight = (window.bottom - window.top) - control->ClientHeight();
    // The one-column layout (three rows) and the one-row layout.
    win::POINT column {}, row {};
    control->GetSizeForWidth(dsNone, 1, column);
    control->GetSizeForWidth(dsNone, 10000, row);
    ASSERT_LT(row.y, column.y);
    struct Case {
        const char* name;
        int edge;
        win::RECT dragged;
        win::RECT expected;
    };
    const win::RECT w = window;
    const Case cases[] = {
        { "right edge out to one row", win::WMSZ_RIGHT, { w.left, w.top, w.left + 2000, w.bottom },
            { w.left, w.top, w.left + row.x + ncWidth, w.top + row.y + ncHeight } },
        { "left edge in to one column: the right edge stays", win::WMSZ_LEFT, { w.right - 5, w.top, w.right, w.bottom },
            { w.right - column.x - ncWidth, w.top, w.right, w.top + column.y + ncHeight } },
        { "bottom edge down to one column", win::WMSZ_BOTTOM, { w.left, w.top, w.right, w.top + 2000 },
            { w.left, w.top, w.left + column.x + ncWidth, w.top + column.y + ncHeight } },
        { "top edge down to one row: the bottom stays", win::WMSZ_TOP, { w.left, w.bottom - 5, w.right, w.bottom },
            { w.left, w.bottom - row.y - ncHeight, w.left + row.x + ncWidth, w.bottom } },
        { "a corner keeps the bounds", win::WMSZ_BOTTOMRIGHT, { w.left, w.top, w.right + 50, w.bottom + 50 }, w },
        { "a bar above the screen comes down to 15 pixels above it", win::WMSZ_RIGHT,
            { w.left, -100, w.right + 2000, -100 + (w.bottom - w.top) },
            { w.left, -15, w.left + row.x + ncWidth, -15 + row.y + ncHeight } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::RECT r = c.dragged;
        const win::LRESULT answer = win::SendMessage(control->Handle(), win::WM_SIZING, static_cast<win::WPARAM>(c.edge),
            reinterpret_cast<win::LPARAM>(&r));
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// The hit test that comes before each move of the pointer over a hot close button lets the
// button keep its hot look (its caption strip is frame to the window system).
TEST_F(ToolbarFrameTest, AHotCloseButtonStaysHotThroughTheHitTest)
{
    manager_->SetStyle(bmsFlat);
    TdxBar* bar = NewFloatingBar(300, 200);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::POINT close = control->ClientToScreen(Centre(control->CloseButtonRect()));
    MoveTo(close);
    ASSERT_EQ(control->CloseButtonState(), msSelected);
    control->NCHitTest(close);
    Pump();
    EXPECT_EQ(control->CloseButtonState(), msSelected);
    // Away from it, the button is plain again.
    MoveTo(control->ClientToScreen(win::POINT { 2, 2 }));
    EXPECT_EQ(control->CloseButtonState(), msNone);
    EXPECT_EQ(control->GetAlphaBlendValue(), 200) << "floating";
    TdxBar* docked = NewBar("Tools", dsTop, { "Connect" });
    EXPECT_EQ(docked->Control()->GetAlphaBlendValue(), 255) << "docked";
}

} // namespace

TEST_F(ToolbarFrameTest, ACaptionTooLongForTheBarStopsShortOfTheCloseButton)
{
    // The caption's own colour in the two columns before the close button, on every row of the
    // strip: a clipped glyph never touches or runs under the button, themed ones included.
    for (const TdxBarManagerStyle look : { bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11 }) {
        SCOPED_TRACE(static_cast<int>(look));
        TearDown();
        SetUp();
        manager_->SetStyle(look);
        TdxBar* bar = NewFloatingBar(300, 200, "Polling every unit of the line");
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        const auto pixels = display_->WindowPixels(control->Handle());
        ASSERT_TRUE(pixels);
        const win::RECT caption = control->GetCaptionNCRect();
        const win::RECT close = control->CloseButtonRectNC();
        ASSERT_GT(close.left - caption.left, 20);
        int inked = 0;
        for (int y = caption.top; y < caption.bottom; ++y) {
            for (int x = caption.left + 3; x < close.left - 2; ++x)
                inked += pixels->At(x, y) != pixels->At(caption.left, y);
            for (int x = close.left - 2; x < close.left; ++x)
                EXPECT_EQ(pixels->At(x, y), pixels->At(caption.left, y)) << x << "," << y;
        }
        EXPECT_GT(inked, 20) << "the caption's text is drawn";
    }
}
