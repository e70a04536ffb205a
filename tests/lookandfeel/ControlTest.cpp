/*
 * Tests TcxControl through small subclasses on test forms. NumberSheet is a scrolled grid of
 * numbered cells that drives the scroll bars, wheel and middle-button auto-scrolling, and a
 * framework drag between two sheets; DnDControl covers the control's own drag and drop. Input goes
 * in through the simulated mouse and keyboard and is pumped through the message queue by the
 * LfControlTest helpers. Each result is read afterwards as state, cursor, capture or pixels.
 * Because an automatic drag waits inside the press to tell a click from a drag, PressAndPull
 * delivers the follow-up move as a message posted to a helper window, which that wait dispatches.
 */
#include "lookandfeel/cxControl.h"
#include "lookandfeel/cxControlAutoScroll.h"
#include "lookandfeel/cxControlsInit.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Cursor.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "tests/lookandfeel/LfControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace lookandfeel;

namespace {

// Every sheet cell is 40 by 20 pixels, and positions, scroll steps and drag images are all counted
// in whole cells.
constexpr int kCellW = 40, kCellH = 20;

// Moves the mouse from inside the sheet's wait for a drag, as a user's hand does after the press:
// a message posted when the press arrives is taken by that wait, and its handler moves the mouse.
win::POINT g_pullTo;
// Only WM_USER is handled: it moves the simulated mouse to g_pullTo, which PressAndPull sets
// before the press.
win::LRESULT PullProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_USER) {
        win::InputMouseMove(g_pullTo);
        return 0;
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}
win::HWND PullWindow()
{
    win::WNDCLASS existing;
    // The class is registered only on first use, as registering the same class name again would
    // fail.
    if (!win::GetClassInfo(win::HINSTANCE(), "LfTestPull", &existing)) {
        win::WNDCLASS wc;
        wc.lpfnWndProc = PullProc;
        wc.lpszClassName = "LfTestPull";
        win::RegisterClass(&wc);
    }
    // The message-only window is kept across tests and created again only when IsWindow reports
    // the previous handle gone.
    static win::HWND window;
    if (!win::IsWindow(window))
        window = win::CreateWindowEx(0, "LfTestPull", "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, win::HMENU(), win::HINSTANCE(), nullptr);
    return window;
}

// A scrolled sheet of numbered cells. Scrolls by whole cells; a cell dragged onto another sheet
// carries its number there.
class NumberSheet : public TcxControl {
public:
    NumberSheet(vcl::TComponent* owner, int cols, int rows, int first)
        : TcxControl(owner)
        , cols_(cols)
        , rows_(rows)
    {
        // Cells are numbered row by row from first. With 20 columns and first 1, the cell at
        // column 1, row 1 holds 1 + 20 + 1 = 22.
        for (int i = 0; i < cols * rows; ++i)
            cells_.push_back(first + i);
        SetDragMode(vcl::dmAutomatic);
        OnDragOver = [](rtl::TObject*, rtl::TObject* source, int, int, vcl::TDragState, bool& accept) {
            // Only a drag from a NumberSheet is accepted; a drag from anything else shows no-drop.
            accept = SheetOf(source) != nullptr;
        };
        OnDragDrop = [this](rtl::TObject*, rtl::TObject* source, int x, int y) {
            NumberSheet* from = SheetOf(source);
            const int at = CellAt(x, y);
            // The dropped number is the source's dragCell_, chosen at its last left press. A drop
            // outside the cells, or with no cell recorded, leaves this sheet's numbers unchanged.
            if (from && at >= 0 && from->dragCell_ >= 0)
                cells_[at] = from->cells_[from->dragCell_];
            Invalidate();
        };
    }
    // The sheet a drag comes from: its drag object stands for it.
    static NumberSheet* SheetOf(rtl::TObject* source)
    {
        // The drag source is the framework's drag object, not the sheet; its Control() leads back
        // to the sheet, and any other source gives null.
        auto* object = dynamic_cast<vcl::TDragControlObject*>(source);
        return object ? dynamic_cast<NumberSheet*>(object->Control()) : nullptr;
    }
    int leftCol = 0, topRow = 0;
    int Cell(int col, int row) const { return cells_[row * cols_ + col]; }
    int CellAt(int x, int y) const
    {
        // The x >= 0 and y >= 0 checks are needed because integer division truncates towards zero:
        // x = -39 gives x / 40 = 0, which would otherwise land on the first visible column.
        const int col = leftCol + x / kCellW, row = topRow + y / kCellH;
        return col < cols_ && row < rows_ && x >= 0 && y >= 0 ? row * cols_ + col : -1;
    }
    // A page is at least one cell, so a client narrower than a cell still scrolls one at a time.
    int VisibleCols() const { return std::max(1, (GetClientBounds().right - GetClientBounds().left) / kCellW); }
    int VisibleRows() const { return std::max(1, (GetClientBounds().bottom - GetClientBounds().top) / kCellH); }
    bool HasDragImages() const override { return true; }
    // The framework's drag image list; it is null again once a drag has ended.
    TcxDragImageList* Images() const { return DragImages(); }
    int dragCell_ = -1;
    bool pull = false; // the next left press is followed by a move 20 pixels to the right
    using TcxControl::GetClientBounds;

protected:
    void InitScrollBarsParameters() override
    {
        // The range runs from 0 to count - 1, with the visible cells as the page and the first
        // visible cell as the position, so the bar's thumb is measured in cells.
        SetScrollBarInfo(vcl::sbHorizontal, 0, cols_ - 1, 1, VisibleCols(), leftCol, true, true);
        SetScrollBarInfo(vcl::sbVertical, 0, rows_ - 1, 1, VisibleRows(), topRow, true, true);
    }
    void Scroll(vcl::TScrollBarKind kind, vcl::TScrollCode code, int& position) override
    {
        // first aliases leftCol or topRow, so a scroll updates the sheet's own position directly.
        int& first = kind == vcl::sbHorizontal ? leftCol : topRow;
        const int page = kind == vcl::sbHorizontal ? VisibleCols() : VisibleRows();
        const int count = kind == vcl::sbHorizontal ? cols_ : rows_;
        switch (code) {
        case vcl::scLineUp:
            --first;
            break;
        case vcl::scLineDown:
            ++first;
            break;
        case vcl::scPageUp:
            first -= page;
            break;
        case vcl::scPageDown:
            first += page;
            break;
        case vcl::scTrack:
        case vcl::scPosition:
            // Tracking and final positions take the bar's position as given; any other code
            // returns before the clamp, the repaint and the bar update.
            first = position;
            break;
        default:
            return;
        }
        // The last possible first cell is count - page, so the last page is full: 40 rows with 9
        // visible stop at row 31. Writing the result back into position keeps the bar in step with
        // the sheet.
        first = std::clamp(first, 0, std::max(0, count - page));
        position = first;
        Invalidate();
        UpdateScrollBars();
    }
    void Paint() override
    {
        TcxControl::Paint();
        TcxCanvas* c = Canvas();
        const TRect b = GetClientBounds();
        c->FillRect(b, static_cast<TColor>(0xFFFFFF));
        // Painting starts at the first visible cell, and cells whose origin lies at or beyond the
        // client's right or bottom edge are skipped.
        for (int row = topRow; row < rows_; ++row)
            for (int col = leftCol; col < cols_; ++col) {
                const TRect r = cxRectBounds(b.left + (col - leftCol) * kCellW, b.top + (row - topRow) * kCellH, kCellW, kCellH);
                if (r.left >= b.right || r.top >= b.bottom)
                    continue;
                DrawCell(c, r, Cell(col, row));
            }
    }
    static void DrawCell(TcxCanvas* c, const TRect& r, int number)
    {
        // The brush is cleared for the text so the number paints no background over the cell, then
        // made solid again for later fills.
        c->Brush()->SetStyle(vcl::bsSolid);
        c->FrameRect(r, static_cast<TColor>(0xC0C0C0));
        c->Font()->SetName("Liberation Sans");
        c->Font()->SetHeight(-11);
        c->Brush()->SetStyle(vcl::bsClear);
        // The number is right-aligned on one line, 3 pixels in from the sides and 2 from the top
        // and bottom.
        c->DrawTexT(std::to_string(number), cxRectInflate(r, -3, -2), CXTO_RIGHT | CXTO_CENTER_VERTICALLY | CXTO_SINGLELINE);
        c->Brush()->SetStyle(vcl::bsSolid);
    }
    // One drag image is the size of one cell.
    TSize GetDragImagesSize() const override { return TSize { kCellW, kCellH }; }
    void DrawDragImage(vcl::TCanvas* canvas, const TRect& r) override
    {
        TcxCanvas c(canvas);
        // The background goes first, then the dragged cell on top; with no cell recorded only the
        // background shows.
        c.FillRect(r, static_cast<TColor>(0xFFE0C0));
        if (dragCell_ >= 0)
            DrawCell(&c, r, cells_[dragCell_]);
    }
    void InitDragImages() override
    {
        TcxControl::InitDragImages();
        const TPoint down = MouseDownPos();
        // The hot spot is the press point's offset within its cell: a press at (45,25) gives
        // (5,5), so the grab point stays under the cursor.
        DragImages()->SetDragImage(0, down.x % kCellW, down.y % kCellH);
    }
    void AfterMouseDown(vcl::TMouseButton button, int x, int y) override
    {
        // The cell under a left press is recorded before the base class handles the press, since
        // an automatic drag can begin inside that call.
        if (button == vcl::mbLeft)
            dragCell_ = CellAt(x, y);
        // pull is cleared first, so only this one press is followed by the move. The message must
        // be posted before the base call, whose wait for a drag dispatches it.
        if (button == vcl::mbLeft && pull) {
            pull = false;
            win::PostMessage(PullWindow(), win::WM_USER, 0, 0);
        }
        TcxControl::AfterMouseDown(button, x, y);
    }

private:
    int cols_, rows_;
    std::vector<int> cells_;
};

class ControlTest : public lftest::LfControlTest {
protected:
    // Each sheet has 20 columns and 40 rows numbered from first. That is more than a 300 by 200
    // sheet shows (7.5 by 10 cells), so both bars appear.
    NumberSheet* NewSheet(vcl::TForm* form, int x, int y, int w, int h, int first = 1)
    {
        auto* sheet = vcl::Create<NumberSheet>(form, 20, 40, first);
        sheet->SetBounds(x, y, w, h);
        sheet->SetParent(form);
        Pump();
        return sheet;
    }
    // Converts a client point to the screen coordinates the simulated input takes.
    static win::POINT At(vcl::TControl* c, int x, int y) { return c->ClientToScreen(win::POINT { x, y }); }
    // Press and release queued together: a sheet that drags automatically sees the release
    // while it waits to tell a click from a drag.
    void Click(win::POINT p)
    {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        Pump();
    }
    // A press on the sheet followed by a move of 20 pixels while it waits to tell a click from a
    // drag: the drag begins.
    void PressAndPull(NumberSheet* sheet, win::POINT p)
    {
        // No release follows: the drag is still under way when the call returns, and the test ends
        // it with Release.
        sheet->pull = true;
        g_pullTo = win::POINT { p.x + 20, p.y };
        Press(p.x, p.y);
    }
};

TEST_F(ControlTest, SheetScrollsByBarsWheelAndMiddleButton)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    NumberSheet* sheet = NewSheet(form, 10, 10, 300, 200);
    ASSERT_TRUE(sheet->HScrollBar()->Visible());
    ASSERT_TRUE(sheet->VScrollBar()->Visible());
    EXPECT_TRUE(sheet->SizeGrip()->Visible());
    // The bar's down arrow.
    TcxControlScrollBar* v = sheet->VScrollBar();
    // The centre of the down arrow, in the bar's client coordinates, converted to the screen.
    const TRect down = v->ViewInfo()->BottomRightArrowRect();
    const win::POINT arrow = At(v, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
    Press(arrow.x, arrow.y);
    Release(arrow.x, arrow.y);
    // One press on the down arrow scrolls a single row, and the bar's position follows.
    EXPECT_EQ(sheet->topRow, 1);
    EXPECT_EQ(v->Position(), 1);
    // The wheel: one notch towards the user scrolls the wheel's lines down.
    const win::POINT inside = At(sheet, 100, 60);
    Click(inside); // takes the focus
    // -120 is one notch towards the user: the sheet moves down by the system's wheel lines, and
    // +120 brings it back by the same number.
    win::InputMouseWheel(-120, inside);
    Pump();
    EXPECT_EQ(sheet->topRow, 1 + vcl::Mouse()->WheelScrollLines());
    win::InputMouseWheel(120, inside);
    Pump();
    EXPECT_EQ(sheet->topRow, 1);
    // The middle button: far below the start it scrolls every tick of 20 ms.
    const vcl::TCursor before = vcl::Screen()->Cursor();
    // A middle press starts auto-scrolling with the four-way cursor. Moving 100 pixels below
    // switches to the down cursor, and 100 ms of 20 ms ticks then gives 5 rows.
    Button(win::MouseButton::Middle, true, inside.x, inside.y);
    ASSERT_TRUE(sheet->IsAutoScrolling());
    EXPECT_EQ(vcl::Screen()->Cursor(), crFullScroll);
    MoveTo(inside.x, inside.y + 100);
    EXPECT_EQ(vcl::Screen()->Cursor(), crDownScroll);
    const int row = sheet->topRow;
    Run(100);
    EXPECT_EQ(sheet->topRow, row + 5);
    Button(win::MouseButton::Middle, false, inside.x, inside.y + 100); // released after a move: ends
    EXPECT_FALSE(sheet->IsAutoScrolling());
    EXPECT_EQ(vcl::Screen()->Cursor(), before);
    EXPECT_NE(win::GetCapture(), sheet->Handle());
    // No timer remains after the release, so the position stays.
    Run(100);
    EXPECT_EQ(sheet->topRow, row + 5);
}

TEST_F(ControlTest, AutoScrollingWithOnlyAVerticalBarIgnoresSidewaysMoves)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* sheet = vcl::Create<NumberSheet>(form, 2, 40, 1); // two columns fit: no horizontal bar
    sheet->SetBounds(10, 10, 300, 200);
    sheet->SetParent(form);
    Pump();
    ASSERT_FALSE(sheet->HScrollBar()->Visible());
    const win::POINT start = At(sheet, 100, 100);
    Button(win::MouseButton::Middle, true, start.x, start.y);
    ASSERT_TRUE(sheet->IsAutoScrolling());
    EXPECT_EQ(vcl::Screen()->Cursor(), crVerScroll);
    // A move 200 pixels sideways and 3 down. With no horizontal bar the sideways part is ignored
    // and the 3 pixels do not scroll, so the row stays 0 and the cursor stays vertical.
    MoveTo(start.x + 200, start.y + 3);
    Run(200);
    EXPECT_EQ(sheet->topRow, 0);
    EXPECT_EQ(vcl::Screen()->Cursor(), crVerScroll);
    // Speed: (distance - half the bitmap) / 5 + 1; 20 pixels beyond the half scrolls every 8th tick.
    MoveTo(start.x + 200, start.y - 14 - 20);
    // Starting from row 20 leaves room to scroll up. 160 ms is eight 20 ms ticks, which at every
    // 8th tick moves exactly one row, 20 to 19.
    sheet->topRow = 20;
    Run(160);
    EXPECT_EQ(vcl::Screen()->Cursor(), crUpScroll);
    EXPECT_EQ(sheet->topRow, 19);
    Button(win::MouseButton::Left, true, start.x, start.y); // any other button ends it
    EXPECT_FALSE(sheet->IsAutoScrolling());
    Button(win::MouseButton::Left, false, start.x, start.y);
}

TEST_F(ControlTest, CellDraggedToAnotherSheetCarriesItsNumberUnderItsImage)
{
    vcl::TForm* form = NewForm(20, 20, 700, 300);
    NumberSheet* left = NewSheet(form, 10, 10, 300, 200, 1);
    NumberSheet* right = NewSheet(form, 360, 10, 300, 200, 1001);
    const win::POINT from = At(left, 45, 25); // column 1, row 1: number 22
    const win::POINT to = At(right, 5, 5); // column 0, row 0 of the other sheet
    ASSERT_EQ(left->Cell(1, 1), 22);
    // The pull moves the mouse 20 pixels right, out of the drag threshold, so the framework drag
    // is already running when PressAndPull returns.
    PressAndPull(left, from);
    ASSERT_TRUE(left->Dragging());
    MoveTo(to.x, to.y);
    TcxDragImageList* images = left->Images();
    ASSERT_NE(images, nullptr);
    const win::HWND image = images->DragImageWindow();
    ASSERT_TRUE(image);
    EXPECT_TRUE(win::IsWindowVisible(image));
    win::RECT r {};
    win::GetWindowRect(image, &r);
    EXPECT_EQ(r.left, to.x - 5); // the hot spot: where the cell was taken
    EXPECT_EQ(r.top, to.y - 5);
    const auto ex = static_cast<win::DWORD>(win::GetWindowLong(image, win::GWL_EXSTYLE));
    // The image window is layered, and WindowFromPoint still finds the right sheet under it, so
    // the image does not take the mouse.
    EXPECT_TRUE(ex & win::WS_EX_LAYERED);
    EXPECT_EQ(win::WindowFromPoint(to), right->Handle()); // the mouse passes through the image
    // Over the accepting sheet the screen cursor is crDefault.
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
    Release(to.x, to.y);
    EXPECT_FALSE(left->Dragging());
    // The drop copies 22 into the target's first cell, and the image window and image list are
    // freed as the drag ends.
    EXPECT_FALSE(win::IsWindow(image));
    EXPECT_EQ(right->Cell(0, 0), 22);
    EXPECT_EQ(left->Images(), nullptr); // freed when the drag ended
}

// Content that fits without bars but not once a bar takes its room would flip the bars forever;
// the update settles with the bars shown.
class FlippingSheet : public TcxControl {
public:
    using TcxControl::TcxControl;
    int initCalls = 0;

protected:
    void InitScrollBarsParameters() override
    {
        ++initCalls;
        const TRect c = GetClientBounds();
        // Worked numbers for a 200-pixel client: hidden, the range runs to 205, past the page of
        // 200; shown, it ends at 199 and fits.
        const int w = c.right - c.left, h = c.bottom - c.top;
        // Each bar is needed exactly while it is hidden: shown, it makes room for what it scrolls.
        SetScrollBarInfo(vcl::sbHorizontal, 0, HScrollBarVisible() ? w - 1 : w + 5, 1, w, 0, true, true);
        SetScrollBarInfo(vcl::sbVertical, 0, VScrollBarVisible() ? h - 1 : h + 5, 1, h, 0, true, true);
    }
};

TEST_F(ControlTest, RangesThatFlipWithTheClientSizeSettle)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* sheet = vcl::Create<FlippingSheet>(form);
    sheet->SetBorderStyle(cxcbsNone);
    sheet->SetBounds(10, 10, 200, 150);
    sheet->SetParent(form);
    Pump();
    // Counting starts after the first layout, so only the resize below is measured.
    sheet->initCalls = 0;
    sheet->SetBounds(10, 10, 210, 160);
    Pump();
    // The update must stop after a few passes instead of flipping. It settles with both bars shown
    // and disabled, since the content fits beside them.
    EXPECT_LE(sheet->LastScrollBarPasses(), 4);
    EXPECT_LE(sheet->initCalls, 8); // the update and its one follow-up
    EXPECT_TRUE(sheet->HScrollBar()->Visible());
    EXPECT_TRUE(sheet->VScrollBar()->Visible());
    EXPECT_FALSE(sheet->HScrollBar()->Enabled()); // the content fits once the bar is there
    EXPECT_FALSE(sheet->VScrollBar()->Enabled());
}

TEST_F(ControlTest, ScrollBarInfoShowsHidesOrDisables)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* c = vcl::Create<TcxControl>(form);
    c->SetParent(form);
    // Also shown by the cases: allowShow false keeps the bar hidden, a position below min hides
    // it, and a style without the vertical bar hides it whatever the range.
    struct Case {
        int min, max, page, position;
        bool allowShow, allowHide;
        vcl::TScrollStyle style;
        bool visible, enabled;
    } const cases[] = {
        { 0, 99, 10, 0, true, true, vcl::ssBoth, true, true },
        { 0, 9, 10, 0, true, false, vcl::ssBoth, true, false }, // page covers the range: disabled
        { 0, 9, 10, 0, true, true, vcl::ssBoth, false, true }, // ... or hidden
        { 5, 99, 10, 2, true, true, vcl::ssBoth, false, true }, // position below min
        { 0, 99, 10, 0, false, true, vcl::ssBoth, false, true },
        { 0, 99, 10, 0, true, true, vcl::ssHorizontal, false, true }, // style without vertical
    };
    for (const Case& k : cases) {
        c->SetScrollBars(k.style);
        TcxScrollBarData& d = c->VScrollBar()->Data();
        // The data is reset for each case, so nothing from the previous case carries over.
        d = TcxScrollBarData {};
        c->SetScrollBarInfo(vcl::sbVertical, k.min, k.max, 1, k.page, k.position, k.allowShow, k.allowHide);
        // Enabled matters only while the bar is visible, so it is checked only then.
        EXPECT_EQ(d.Visible, k.visible) << k.min << ".." << k.max << " page " << k.page;
        if (k.visible) {
            EXPECT_EQ(d.Enabled, k.enabled) << k.min << ".." << k.max << " page " << k.page;
        }
    }
}

// Its own drag and drop: starts once the mouse leaves the drag area, ends on Escape.
class DnDControl : public TcxControl {
public:
    using TcxControl::TcxControl;
    // Always agrees to start, so a move past the drag threshold puts the control in ddsInProcess.
    bool StartDragAndDrop(const TPoint&) override { return true; }
    std::vector<bool> ends;

protected:
    // Each end is recorded with whether it was accepted.
    void DoEndDragAndDrop(bool accepted) override { ends.push_back(accepted); }
};

TEST_F(ControlTest, EscapeEndsADragAsNotAcceptedAndRestoresTheCursor)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* c = vcl::Create<DnDControl>(form);
    c->SetBounds(10, 10, 200, 150);
    c->SetParent(form);
    Pump();
    // The cursor set before the press must come back once the drag ends.
    vcl::Screen()->SetCursor(vcl::crHandPoint);
    const win::POINT p = At(c, 50, 50);
    Press(p.x, p.y);
    EXPECT_EQ(c->DragAndDropState(), ddsStarting);
    // A 2-pixel move stays inside the threshold; 30 pixels starts the drag.
    MoveTo(p.x + 2, p.y);
    EXPECT_EQ(c->DragAndDropState(), ddsStarting);
    MoveTo(p.x + 30, p.y);
    EXPECT_EQ(c->DragAndDropState(), ddsInProcess);
    MoveTo(p.x + 40, p.y);
    // Nothing accepts the drop, so the cursor shows no-drop.
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crNoDrop);
    win::InputKey(win::VK_ESCAPE, true);
    win::InputKey(win::VK_ESCAPE, false);
    Pump();
    // Escape ends the drag at once as not accepted; the release that follows adds no second end.
    EXPECT_EQ(c->DragAndDropState(), ddsNone);
    ASSERT_EQ(c->ends.size(), 1u);
    EXPECT_FALSE(c->ends[0]);
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHandPoint);
    Release(p.x + 30, p.y);
    EXPECT_EQ(c->ends.size(), 1u);
    vcl::Screen()->SetCursor(vcl::crDefault);
}

// Counts each font change it is told of.
class Listener : public IcxFontListener {
public:
    int calls = 0;
    void Changed(rtl::TObject*, vcl::TFont*) override { ++calls; }
};

TEST_F(ControlTest, DestroyedMidOperationEndsItFirst)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    { // its own drag and drop
        auto* c = vcl::Create<DnDControl>(form);
        c->SetBounds(10, 10, 200, 150);
        c->SetParent(form);
        Pump();
        const win::POINT p = At(c, 50, 50);
        Press(p.x, p.y);
        MoveTo(p.x + 30, p.y);
        ASSERT_EQ(c->DragAndDropState(), ddsInProcess);
        const win::HWND h = c->Handle();
        // A child component tied to the control must lose its reference when the control is freed.
        auto* child = vcl::Create<TcxControlChildComponent>(static_cast<TcxControl*>(c));
        // Freeing mid-drag must end the drag first: the capture goes, the cursor is restored and
        // the child no longer points at the control.
        vcl::Free(c);
        EXPECT_NE(win::GetCapture(), h);
        EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
        EXPECT_EQ(child->Control(), nullptr);
        vcl::Free(child);
        // The release only completes the simulated button press; the control is gone.
        Release(p.x + 30, p.y);
    }
    { // auto-scrolling
        NumberSheet* sheet = NewSheet(form, 10, 10, 300, 200);
        const win::POINT p = At(sheet, 100, 100);
        Button(win::MouseButton::Middle, true, p.x, p.y);
        ASSERT_TRUE(sheet->IsAutoScrolling());
        MoveTo(p.x, p.y + 80);
        // Freed while auto-scrolling: no capture is left, the cursor is the default, and its timer
        // no longer fires.
        vcl::Free(sheet);
        EXPECT_EQ(win::GetCapture(), win::HWND());
        EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
        Run(200); // no timer reaches the freed control
        Button(win::MouseButton::Middle, false, p.x, p.y + 80);
    }
    { // a framework drag with its drag image
        NumberSheet* sheet = NewSheet(form, 10, 10, 300, 200);
        const win::POINT p = At(sheet, 45, 25);
        PressAndPull(sheet, p);
        ASSERT_TRUE(sheet->Dragging());
        const win::HWND image = sheet->Images()->DragImageWindow();
        // Freed during a framework drag: the image window is destroyed and the framework holds no
        // drag control.
        vcl::Free(sheet);
        EXPECT_FALSE(win::IsWindow(image));
        EXPECT_EQ(vcl::DragControl(), nullptr);
        Release(p.x + 20, p.y);
    }
}

TEST_F(ControlTest, ControlWiderThan32768PixelsTakesTheDownPointFromTheCursor)
{
    class Wide : public TcxControl {
    public:
        using TcxControl::TcxControl;
        // With no bars, all 40000 pixels of width are client area.
        bool NeedsScrollBars() const override { return false; }
        TPoint last { -1, -1 };

    protected:
        void AfterMouseDown(vcl::TMouseButton b, int x, int y) override
        {
            last = cxPoint(x, y);
            TcxControl::AfterMouseDown(b, x, y);
        }
    };
    vcl::TForm* form = NewForm(0, 0, 400, 300);
    auto* c = vcl::Create<Wide>(form);
    c->SetBounds(-35000, 10, 40000, 100);
    c->SetParent(form);
    Pump();
    const win::POINT p { 100, 50 };
    Press(p.x, p.y);
    Release(p.x, p.y);
    // The press at screen x 100 is client x 100 + 35000 = 35100. That is more than the signed
    // 16-bit x of a mouse message's lParam can hold (at most 32767), so the control takes the
    // point from the cursor.
    EXPECT_EQ(c->last.x, 35100);
    EXPECT_EQ(c->last.y, 40);
}

TEST_F(ControlTest, PopupMenuKeysFontListenersAndTheWindowlessCanvas)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* c = vcl::Create<TcxControl>(form);
    auto* menu = vcl::Create<vcl::TPopupMenu>(form);
    auto* other = vcl::Create<vcl::TComponent>(form);
    c->SetPopupMenu(menu);
    EXPECT_EQ(c->PopupMenu(), menu);
    c->SetPopupMenu(other); // neither a TPopupMenu nor an IcxPopupMenu
    EXPECT_EQ(c->PopupMenu(), nullptr);
    c->SetPopupMenu(menu);
    // Freeing the menu clears the control's reference to it.
    vcl::Free(menu);
    EXPECT_EQ(c->PopupMenu(), nullptr);

    // Without a window the canvas measures with the control's font and draws nowhere visible.
    c->Font()->SetName("Liberation Sans");
    c->Font()->SetHeight(-20);
    EXPECT_FALSE(c->HandleAllocated());
    // Before a handle exists the canvas still measures with the control's font: the width drops
    // when the height goes from 20 to 10.
    const int wide = c->Canvas()->TextWidth("Measured");
    c->Font()->SetHeight(-10);
    EXPECT_LT(c->Canvas()->TextWidth("Measured"), wide);
    c->Canvas()->FillRect(cxRect(0, 0, 800, 600), vcl::clBlack);
    // The canvas has a DC even without a window, so the fill above had somewhere to go.
    EXPECT_NE(c->Canvas()->Canvas()->Handle(), win::HDC());

    c->SetParent(form);
    Pump();
    // kArrows with kChars gives DLGC_WANTARROWS plus DLGC_WANTCHARS, and kAll with kTab gives
    // DLGC_WANTALLKEYS plus DLGC_WANTTAB.
    c->SetKeys(TcxKeys { kArrows, kChars });
    EXPECT_EQ(c->Perform(win::WM_GETDLGCODE), vcl::DLGC_WANTARROWS + vcl::DLGC_WANTCHARS);
    c->SetKeys(TcxKeys { kAll, kTab });
    EXPECT_EQ(c->Perform(win::WM_GETDLGCODE), vcl::DLGC_WANTALLKEYS + vcl::DLGC_WANTTAB);

    Listener l;
    c->AddFontListener(&l);
    // A listener added twice is still called once per change, and after removal it hears nothing.
    c->AddFontListener(&l);
    c->Font()->SetSize(14);
    EXPECT_EQ(l.calls, 1);
    c->RemoveFontListener(&l);
    c->Font()->SetSize(15);
    EXPECT_EQ(l.calls, 1);
}

TEST_F(ControlTest, SheetWithBothBarsAndTheSizeGrip)
{
    vcl::TForm* form = NewForm(50, 50, 260, 180);
    form->SetColor(vcl::clBtnFace);
    NumberSheet* sheet = NewSheet(form, 10, 10, 240, 160);
    sheet->LookAndFeel()->SetKind(lfStandard);
    sheet->topRow = 3;
    sheet->leftCol = 2;
    sheet->UpdateScrollBars();
    sheet->Repaint();
    Pump();
    // The standard look and feel, with the sheet scrolled to row 3, column 2, is compared with the
    // stored golden image lookandfeel/control-sheet.
    const auto pixels = win::GetTopLevelPixels(form->Handle());
    ASSERT_TRUE(pixels);
    EXPECT_GOLDEN(*pixels, "lookandfeel/control-sheet");
}

} // namespace

namespace {

// Counts scroll-bar parameter requests and records pop-up requests instead of opening a menu, so a
// test sees which menu would open where.
class CountingSheet : public NumberSheet {
public:
    using NumberSheet::NumberSheet;
    int initCalls = 0;
    struct Shown {
        vcl::TComponent* menu;
        int x, y;
    };
    std::vector<Shown> shown;

protected:
    void InitScrollBarsParameters() override
    {
        ++initCalls;
        NumberSheet::InitScrollBarsParameters();
    }
    bool DoShowPopupMenu(vcl::TComponent* menu, int x, int y) override
    {
        shown.push_back({ menu, x, y });
        // Returning true reports the menu as shown.
        return true;
    }
};

TEST_F(ControlTest, LockedBarsUpdateOnceUnlockedAndFollowTheSystemBarSize)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* sheet = vcl::Create<CountingSheet>(form, 20, 40, 1);
    sheet->SetBounds(10, 10, 300, 200);
    sheet->SetParent(form);
    Pump();
    // Locks nest: two locks need two unlocks, and no parameters are asked for before the last
    // unlock.
    sheet->LockScrollBars();
    sheet->LockScrollBars();
    sheet->initCalls = 0;
    sheet->SetBounds(10, 10, 280, 190);
    sheet->UpdateScrollBars();
    EXPECT_EQ(sheet->initCalls, 0);
    sheet->UnlockScrollBars();
    EXPECT_EQ(sheet->initCalls, 0) << "still locked once";
    sheet->UnlockScrollBars();
    // The last unlock runs the update held back, and the vertical bar then spans the client
    // height.
    EXPECT_GT(sheet->initCalls, 0);
    EXPECT_EQ(sheet->VScrollBar()->Height(), sheet->GetClientBounds().bottom - sheet->GetClientBounds().top);

    // New system scroll-bar sizes reach the bars after the window's frame is computed again.
    win::SetSystemMetric(win::SM_CXVSCROLL, 24);
    win::SetSystemMetric(win::SM_CYHSCROLL, 22);
    // SWP_FRAMECHANGED makes the window compute its frame again, and that is when the new
    // SM_CXVSCROLL and SM_CYHSCROLL reach the bars.
    win::SetWindowPos(sheet->Handle(), win::HWND(), 0, 0, 0, 0,
        win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
    Pump();
    EXPECT_EQ(sheet->VScrollBar()->Width(), 24);
    EXPECT_EQ(sheet->HScrollBar()->Height(), 22);
    const TRect c = sheet->GetClientBounds();
    // Each bar sits just outside the client area, and below the client only the 22-pixel bar and
    // the border remain.
    EXPECT_EQ(sheet->VScrollBar()->Left(), c.right);
    EXPECT_EQ(sheet->HScrollBar()->Top(), c.bottom);
    EXPECT_EQ(sheet->GetBounds().bottom - c.bottom - sheet->GetBorderSize(), 22);
}

TEST_F(ControlTest, ContextMenuShowsTheControlsMenuOverItsContentOnly)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* sheet = vcl::Create<CountingSheet>(form, 20, 40, 1);
    sheet->SetBounds(10, 10, 300, 200);
    sheet->SetParent(form);
    auto* menu = vcl::Create<vcl::TPopupMenu>(form);
    sheet->SetPopupMenu(menu);
    Pump();
    const win::POINT inside = At(sheet, 40, 30);
    const TRect v = sheet->VScrollBar()->BoundsRect();
    const win::POINT overBar = At(sheet, v.left + 3, v.top + 40);
    // The control's top-left corner in screen coordinates, where a keyboard request opens the
    // menu.
    const win::POINT origin = At(sheet, 0, 0);
    struct Case {
        const char* what;
        win::LPARAM at;
        bool shown;
        win::POINT where;
    } const cases[] = {
        { "over the cells", win::PointToLParam(inside.x, inside.y), true, inside },
        { "from the keyboard: the control's corner", win::PointToLParam(-1, -1), true, origin },
        { "over the scroll bar", win::PointToLParam(overBar.x, overBar.y), false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->shown.clear();
        // WM_CONTEXTMENU carries screen coordinates, and (-1,-1) marks a request from the
        // keyboard.
        sheet->Perform(win::WM_CONTEXTMENU, static_cast<win::WPARAM>(sheet->Handle().raw()), c.at);
        // Over the scroll bar no menu is requested at all.
        ASSERT_EQ(sheet->shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(sheet->shown[0].menu, menu);
            EXPECT_EQ(sheet->shown[0].x, c.where.x);
            EXPECT_EQ(sheet->shown[0].y, c.where.y);
        }
    }
}

TEST_F(ControlTest, CtrlDuringAFrameworkDragShowsTheCopyCursorWhereAccepted)
{
    vcl::TForm* form = NewForm(20, 20, 700, 300);
    NumberSheet* left = NewSheet(form, 10, 10, 300, 200, 1);
    NumberSheet* right = NewSheet(form, 360, 10, 300, 200, 1001);
    const win::POINT from = At(left, 45, 25);
    const win::POINT to = At(right, 5, 5);
    PressAndPull(left, from);
    ASSERT_TRUE(left->Dragging());
    MoveTo(to.x, to.y);
    EXPECT_EQ(win::GetCursor(), vcl::Screen()->Cursors(left->DragCursor()));
    // Each small move after a key change lets the drag choose its cursor again. With Ctrl held
    // over the accepting sheet it is crDragCopy; otherwise it is the sheet's DragCursor.
    win::InputKey(win::VK_CONTROL, true);
    MoveTo(to.x + 2, to.y);
    EXPECT_EQ(win::GetCursor(), vcl::Screen()->Cursors(crDragCopy));
    win::InputKey(win::VK_CONTROL, false);
    MoveTo(to.x + 4, to.y);
    EXPECT_EQ(win::GetCursor(), vcl::Screen()->Cursors(left->DragCursor()));
    Release(to.x + 4, to.y);
    // The drop still copies 22 after Ctrl has been released.
    EXPECT_EQ(right->Cell(0, 0), 22);
}

} // namespace

namespace {

// A press that focuses the control first: focusing may fail (the focus is sent on elsewhere) or
// move the control (scrolled into view), and the press is judged after it.
class FocusDnDControl : public DnDControl {
public:
    using DnDControl::DnDControl;
    // When set, a drag may start even though focusing the control failed.
    bool withoutFocus = false;
    int mouseDowns = 0;

protected:
    bool AllowDragAndDropWithoutFocus() const override { return withoutFocus; }
    // Counts the presses that reach BeforeMouseDown.
    void BeforeMouseDown(vcl::TMouseButton, vcl::TShiftState, int, int) override { ++mouseDowns; }
};

TEST_F(ControlTest, PressJudgedAfterTheFocusMovesOnOrMovesTheControl)
{
    enum OnEnter { Stay, SendFocusOn, MoveBy10And5 };
    struct Case {
        const char* what;
        OnEnter onEnter;
        bool withoutFocus;
        TcxDragAndDropState state;
        bool pressHandled;
        TPoint downPos;
    } const cases[] = {
        { "focused", Stay, false, ddsStarting, true, { 50, 40 } },
        { "focus sent on", SendFocusOn, false, ddsNone, false, { 50, 40 } },
        { "focus sent on, drag allowed without it", SendFocusOn, true, ddsStarting, true, { 50, 40 } },
        { "moved by focusing", MoveBy10And5, false, ddsStarting, true, { 40, 35 } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        vcl::TForm* form = NewForm(50, 50, 400, 300);
        auto* other = vcl::Create<vcl::TMemo>(form);
        other->SetBounds(250, 10, 100, 100);
        other->SetParent(form);
        auto* c = vcl::Create<FocusDnDControl>(form);
        c->SetBounds(10, 10, 200, 150);
        c->SetParent(form);
        c->withoutFocus = k.withoutFocus;
        // OnEnter runs while the press focuses the control: it can pass the focus on to the memo
        // or move the control 10 right and 5 down.
        c->OnEnter = [&, c](rtl::TObject*) {
            if (k.onEnter == SendFocusOn)
                other->SetFocus();
            else if (k.onEnter == MoveBy10And5)
                c->SetBounds(c->Left() + 10, c->Top() + 5, c->Width(), c->Height());
        };
        // The memo holds the focus first, so the press has to focus the control.
        other->SetFocus();
        Pump();
        const win::POINT p = At(c, 50, 40);
        Press(p.x, p.y);
        // When the focus is sent on and a drag without focus is not allowed, the press is dropped:
        // no drag state and no BeforeMouseDown.
        EXPECT_EQ(c->DragAndDropState(), k.state);
        EXPECT_EQ(c->mouseDowns, k.pressHandled ? 1 : 0);
        // MouseDownPos is taken after focusing. With the control moved by (10,5) under a fixed
        // screen point, client (50,40) becomes (40,35).
        EXPECT_EQ(c->MouseDownPos().x, k.downPos.x);
        EXPECT_EQ(c->MouseDownPos().y, k.downPos.y);
        Release(p.x, p.y);
        vcl::Free(c);
    }
}

} // namespace

namespace {

// At design time its left half is handled by the control itself, with a hand cursor.
class DesignedControl : public TcxControl {
public:
    using TcxControl::TcxControl;

protected:
    // At design time the left half, x < Width() / 2, counts as handled by the control; everything
    // else is left to the base class.
    bool GetDesignHitTest(int x, int y, vcl::TShiftState shift) const override
    {
        return x < Width() / 2 || TcxControl::GetDesignHitTest(x, y, shift);
    }
    // Every point asks for the hand cursor.
    vcl::TCursor GetCursor(int, int) override { return vcl::crHandPoint; }
};

TEST_F(ControlTest, AtDesignTimeThePartsTheControlHandlesShowItsCursor)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* c = vcl::Create<DesignedControl>(form);
    c->SetBounds(10, 10, 200, 150);
    c->SetParent(form);
    Pump();
    const win::HCURSOR hand = vcl::Screen()->Cursors(vcl::crHandPoint);
    struct Case {
        const char* what;
        bool designing;
        int x;
        bool hand;
    } const cases[] = {
        { "designing, handled part", true, 40, true },
        { "designing, the designer's part", true, 160, false },
        { "running", false, 40, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->SetDesigning(k.designing);
        const win::POINT p = At(c, k.x, 50);
        win::SetCursorPos(p.x, p.y);
        win::SetCursor(vcl::Screen()->Cursors(vcl::crArrow));
        // WM_SETCURSOR for the client area, with the arrow set first so a hand afterwards can only
        // come from the control. In a 200-wide control x 40 lies in the handled half and x 160
        // does not; while running, the arrow is expected to stay.
        c->Perform(win::WM_SETCURSOR, static_cast<win::WPARAM>(c->Handle().raw()),
            win::MAKELPARAM(static_cast<win::WORD>(win::HTCLIENT), win::WM_MOUSEMOVE));
        EXPECT_EQ(win::GetCursor() == hand, k.hand);
    }
    c->SetDesigning(false);
}

} // namespace

namespace {

// A control inside another takes the short cuts of the outer control's pop-up menu.
TEST_F(ControlTest, ShortCutOfAnOuterControlsPopupMenuRunsItsItem)
{
    vcl::TForm* form = NewForm(50, 50, 400, 300);
    auto* outer = vcl::Create<TcxControl>(form);
    outer->SetBounds(10, 10, 300, 200);
    outer->SetParent(form);
    auto* inner = vcl::Create<TcxControl>(form);
    inner->SetBounds(20, 20, 100, 80);
    inner->SetParent(outer);
    // The menu belongs to outer while the focus goes to inner, so the short cut has to be found in
    // a menu of a control around the focused one.
    auto* menu = vcl::Create<vcl::TPopupMenu>(form);
    auto* save = vcl::Create<vcl::TMenuItem>(menu);
    save->SetCaption("Save");
    save->SetShortCut(rtl::TextToShortCut("Ctrl+S"));
    int saves = 0;
    save->SetOnClick([&](rtl::TObject*) { ++saves; });
    menu->Items()->Add(save);
    outer->SetPopupMenu(menu);
    int keysSeen = 0;
    // Counts 'S' key-downs that reach inner; a short cut that is taken must not arrive here.
    inner->OnKeyDown = [&](rtl::TObject*, uint16_t& key, vcl::TShiftState) { keysSeen += key == 'S'; };
    Pump();
    inner->SetFocus();
    Pump();
    ASSERT_TRUE(inner->Focused());
    struct Case {
        const char* what;
        bool designing;
        int saves, keysSeen;
    } const cases[] = { { "running", false, 1, 0 }, { "designing", true, 0, 1 } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        saves = keysSeen = 0;
        // At design time the menu's short cut does not run, and the key goes on to inner's
        // OnKeyDown.
        inner->SetDesigning(k.designing);
        win::InputKey(win::VK_CONTROL, true);
        win::InputKey('S', true);
        win::InputKey('S', false);
        win::InputKey(win::VK_CONTROL, false);
        Pump();
        EXPECT_EQ(saves, k.saves);
        EXPECT_EQ(keysSeen, k.keysSeen); // a short cut taken goes no further
    }
    inner->SetDesigning(false);
}

} // namespace
