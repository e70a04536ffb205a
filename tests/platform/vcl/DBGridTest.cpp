// The data grid over a real SQLite table: rows, titles, the current record and its indicator.

#include "platform/dbctrls/DBGrid.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/data/DatabaseError.h"
#include "platform/dbctrls/InplaceEdit.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/DBControlFixture.h"
#include "tests/support/golden/Golden.h"

namespace {

using namespace vcl;

// Colours data cells by state, as a themed grid does before the grid draws the text.
class TColouredGrid : public TDBGrid {
public:
    using TDBGrid::TDBGrid;
    // Each fixed cell's column and row, appended as the grid paints it; the test only needs the
    // list to be non-empty to know fixed cells reached DrawCell.
    std::vector<std::pair<int, int>> fixedDrawn;

protected:
    // Data cells get a state fill first and then the base drawing on top. Fixed cells are only
    // logged, so the base class paints them exactly as a plain grid would.
    void DrawCell(int col, int row, win::RECT rect, TGridDrawState state) override
    {
        if (state.Contains(gdFixed)) {
            fixedDrawn.emplace_back(col, row);
        } else {
            // The nested conditional tests gdFocused before gdSelected, so a cell that is both
            // takes the focused colour. A cell that is neither falls back to the grid's own
            // Color().
            Canvas()->Brush()->SetColor(state.Contains(gdFocused) ? 0x008000
                    : state.Contains(gdSelected)                  ? 0x00FFFF
                                                                  : Color());
            Canvas()->FillRect(rect);
        }
        // Called after the fill so the base drawing lands over the brush. For fixed cells it is
        // the only painting.
        TDBGrid::DrawCell(col, row, rect, state);
    }
};

class DBGridTest : public vcltest::DBControlTest {
protected:
    // T defaults to TDBGrid; the template lets the colouring descendant go through the same setup.
    // The grid is placed at 360 by 120 on the fixture's form and bound to its data source before
    // any table is opened.
    template<class T = TDBGrid> T* Add()
    {
        T* g = Create<T>(form);
        g->SetBounds(10, 10, 360, 120);
        g->SetParent(form);
        g->SetDataSource(source);
        return g;
    }
    // The pump after the key lets the grid handle the keyboard message before the next assertion
    // reads the table.
    void Key(int vk)
    {
        display->PressKey(vk);
        Pump();
    }
};

TEST_F(DBGridTest, ShowsTitlesRowsAndTheCurrentRecord)
{
    TDBGrid* grid = Add();
    // With the table still closed there are no fields, yet the grid keeps one title row and one
    // blank row.
    EXPECT_EQ(grid->RowCount(), 2) << "closed: a title row and one empty row";
    table->Open();
    ShowForm();
    ASSERT_EQ(grid->FieldCount(), 4);
    // Four fields plus the indicator column at index 0 give five columns.
    EXPECT_EQ(grid->ColCount(), 5) << "the indicator and one column per field";
    EXPECT_EQ(grid->RowCount(), 4) << "the titles and three records";
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    // Column 0 is the fixed indicator column, which carries no field.
    EXPECT_EQ(grid->ColWidths(0), 11);
    EXPECT_EQ(grid->Fields(1)->FieldName(), "qty");
    // FieldColumn and RecordRow turn a field index and a 1-based record number into grid
    // coordinates, skipping the fixed column and title row.
    EXPECT_EQ(grid->CellText(grid->FieldColumn(0), grid->RecordRow(2)), "nut");
    EXPECT_EQ(grid->CellText(grid->FieldColumn(1), grid->RecordRow(3)), "30");
    // A null blob in record 1 shows the placeholder text rather than its bytes.
    EXPECT_EQ(grid->CellText(grid->FieldColumn(3), grid->RecordRow(1)), "(blob)");
    EXPECT_EQ(grid->Row(), grid->RecordRow(1));

    table->Last();
    EXPECT_EQ(grid->Row(), grid->RecordRow(3)) << "the row follows the record";

    // Edited values show in the current row as they are written, inserted rows push the
    // others down.
    table->Edit();
    // The grid repaints the current row from the record buffer, so the unposted value shows before
    // any Post.
    table->FieldByName("name")->SetAsString("shim");
    EXPECT_EQ(grid->CellText(grid->FieldColumn(0), grid->Row()), "shim");
    table->Cancel();
    table->First();
    // Inserting while on record 1 puts the blank record at grid row 1 and pushes "bolt" down one
    // row, making five rows in all.
    table->Insert();
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->CellText(grid->FieldColumn(0), grid->RecordRow(1)), "");
    EXPECT_EQ(grid->CellText(grid->FieldColumn(0), grid->RecordRow(2)), "bolt");
    table->Cancel();
    EXPECT_EQ(grid->RowCount(), 4);
    // Perform returns the link pointer packed into the message result, so it has to be cast back
    // before it is compared.
    EXPECT_EQ(reinterpret_cast<TDataLink*>(grid->Perform(CM_GETDATALINK)), grid->DataLink());
}

TEST_F(DBGridTest, ClicksKeysAndTheScrollBarMoveTheRecord)
{
    TDBGrid* grid = Add();
    table->Open();
    ShowForm();
    // Clicks land 3 pixels inside the cell's top-left corner so the point falls within that cell
    // and not on a grid line.
    const win::RECT cell = grid->CellRect(grid->FieldColumn(1), grid->RecordRow(3));
    Click(grid, cell.left + 3, cell.top + 3);
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_EQ(grid->Col(), grid->FieldColumn(1));
    EXPECT_EQ(grid->SelectedField()->FieldName(), "qty");
    // Column 0 is the indicator column, a fixed column that still moves the record.
    const win::RECT indicator = grid->CellRect(0, grid->RecordRow(1));
    Click(grid, indicator.left + 3, indicator.top + 3);
    EXPECT_EQ(table->RecNo(), 1) << "the indicator column picks a record too";
    // The click back on record 3 gives the grid focus and a known start for the keys that follow.
    Click(grid, cell.left + 3, cell.top + 3);
    Key(win::VK_UP);
    EXPECT_EQ(table->RecNo(), 2);
    // Page Up from record 2 stops at record 1, since the table has no earlier record.
    Key(win::VK_PRIOR);
    EXPECT_EQ(table->RecNo(), 1);
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    EXPECT_EQ(table->RecNo(), 3) << "stops at the last record";
    // The wheel delta goes in the high word; 240 is two notches of 120, and a positive delta moves
    // up, so record 3 goes to 1.
    grid->Perform(win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, 240), 0);
    EXPECT_EQ(table->RecNo(), 1) << "two notches up";
    // The cast packs the negative delta into the unsigned high word; one notch down takes record 1
    // to 2.
    grid->Perform(win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(-120)), 0);
    EXPECT_EQ(table->RecNo(), 2);
    // Back on record 3, so the scroll bar's position can be checked against the record number.
    Key(win::VK_DOWN);

    // The vertical bar stands for the record number.
    win::SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = win::SIF_ALL;
    ASSERT_TRUE(win::GetScrollInfo(grid->Handle(), win::SB_VERT, &info));
    EXPECT_EQ(info.nMin, 1);
    EXPECT_EQ(info.nPos, 3);
    // The highest position the thumb can reach is nMax minus nPage plus 1. It equals the record
    // count, so the thumb covers exactly record numbers 1 to 3.
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, 3);
    grid->Perform(win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, 2), 0);
    EXPECT_EQ(table->RecNo(), 2);
    // Thumb positions outside 1 to 3 are clamped: 0 lands on the first record, and 40 on the last.
    grid->Perform(win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, 0), 0);
    EXPECT_EQ(table->RecNo(), 1);
    grid->Perform(win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, 40), 0);
    EXPECT_EQ(table->RecNo(), 3);

    // Leaving an edited record by a click posts it; Escape cancels an edit.
    table->Edit();
    // The table is on record 3 after the thumb moved to 40, which is why the posted value is
    // checked at rowid 3.
    table->FieldByName("qty")->SetAsInteger(31);
    const win::RECT first = grid->CellRect(grid->FieldColumn(0), grid->RecordRow(1));
    Click(grid, first.left + 3, first.top + 3);
    EXPECT_EQ(table->RecNo(), 1);
    EXPECT_EQ(Cell("SELECT qty FROM parts WHERE rowid = 3"), "31");
    table->Edit();
    table->FieldByName("qty")->SetAsInteger(99);
    Key(win::VK_ESCAPE);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(grid->CellText(grid->FieldColumn(1), grid->RecordRow(1)), "10");
    // Registration makes the class findable by name through GetClass.
    RegisterDBGridClasses();
    EXPECT_NE(GetClass("TDBGrid"), nullptr);
}

TEST_F(DBGridTest, TypingOverACellEditsTheFieldAndMovingOnPostsIt)
{
    TDBGrid* grid = Add();
    table->Open();
    ShowForm();
    const win::RECT cell = grid->CellRect(grid->FieldColumn(1), grid->RecordRow(2));
    // The click selects record 2's qty cell, where the record holds 20 before the typing.
    Click(grid, cell.left + 3, cell.top + 3);
    ASSERT_EQ(table->RecNo(), 2);
    // Typing on a selected cell with no editor open opens the in-place editor and puts the record
    // into dsEdit.
    display->TypeText("45");
    Pump();
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(grid->InplaceEditor()->Text(), "45") << "the first key replaces the value";
    EXPECT_TRUE(grid->InplaceEditor()->Focused());
    // Down both closes the editor and posts before moving to record 3, which the SQL read of rowid
    // 2 confirms.
    Key(win::VK_DOWN);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_EQ(Cell("SELECT qty FROM parts WHERE rowid = 2"), "45") << "moving on posts";

    // Escape drops the typing, then the edit.
    display->TypeText("7");
    Pump();
    Key(win::VK_ESCAPE);
    EXPECT_EQ(grid->InplaceEditor()->Text(), "30");
    EXPECT_EQ(table->State(), dsEdit);
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(table->State(), dsBrowse);

    // A value the field refuses stays in the editor, with nothing moved.
    Key(win::VK_F2);
    ASSERT_TRUE(grid->EditorMode());
    display->TypeText("x");
    Pump();
    // No pump here, so that the error raised while the grid handles Up can be caught around the
    // Pump that follows.
    display->PressKey(win::VK_UP);
    EXPECT_THROW(Pump(), EDatabaseError);
    // A second pump drains whatever the thrown pump left in the queue.
    Pump();
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "x");
    EXPECT_EQ(table->RecNo(), 3);
    // Cancelled so the refused text does not carry into the insert cases below.
    table->Cancel();

    // A new record left untouched goes when the grid is left; a typed one stays to be posted.
    TDBEdit* other = Create<TDBEdit>(form);
    other->SetBounds(10, 200, 100, other->Height());
    other->SetParent(form);
    grid->SetFocus();
    Pump();
    Key(win::VK_INSERT);
    ASSERT_EQ(table->State(), dsInsert);
    other->SetFocus();
    Pump();
    // An untouched insert is dropped when focus leaves; the record count stays at 3.
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 3);
    grid->SetFocus();
    Pump();
    Key(win::VK_INSERT);
    // Home moves to the first data column, so the typed "pin" goes into the name field.
    Key(win::VK_HOME);
    display->TypeText("pin");
    Pump();
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(table->State(), dsInsert);
    other->SetFocus();
    Pump();
    // Once something is typed, leaving the grid neither posts nor cancels; the record stays in
    // dsInsert holding the text.
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("name")->AsString(), "pin");
    table->Cancel();

    // A read-only grid takes no typing.
    grid->SetReadOnly(true);
    display->TypeText("9");
    Pump();
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(DBGridTest, ADescendantColoursDataCellsByStateAndLeavesFixedCellsAlone)
{
    auto* grid = Add<TColouredGrid>();
    grid->SetBorderStyle(bsNone);
    grid->SetScrollBars(ssNone);
    // dgAlwaysShowSelection is added so the selected and focused states are drawn as well.
    grid->SetOptions(grid->Options() + TDBGridOptions { dgAlwaysShowSelection });
    table->Open();
    ShowForm();
    grid->SetFocus();
    Pump();
    // The pump after Next lets the grid repaint before the capture.
    table->Next();
    Pump();
    auto shot = Pixels(grid->Handle());
    auto at = [&](int col, int row) {
        const win::RECT r = grid->CellRect(col, row);
        // Each cell is sampled once, 3 pixels in from its right edge at mid-height.
        return vcltest::ColorAt(*shot, r.right - 3, (r.top + r.bottom) / 2);
    };
    // The name cell of record 2 is both focused and selected, so it must show the focused fill.
    EXPECT_EQ(at(grid->FieldColumn(0), grid->RecordRow(2)), 0x008000u) << "focused wins over selected";
    // The qty cell beside the focused cell takes the same fill as a cell on record 1, and that
    // fill is not the selected colour either.
    EXPECT_EQ(at(grid->FieldColumn(1), grid->RecordRow(2)), at(grid->FieldColumn(1), grid->RecordRow(1)))
        << "a plain cell beside it";
    EXPECT_NE(at(grid->FieldColumn(1), grid->RecordRow(1)), 0x00FFFFu);
    EXPECT_FALSE(grid->fixedDrawn.empty());
    // Both title cells share one colour, and it is not the focus fill, which shows the descendant
    // left fixed cells to the base drawing.
    EXPECT_EQ(at(grid->FieldColumn(0), 0), at(grid->FieldColumn(1), 0)) << "titles in the fixed colour";
    EXPECT_NE(at(grid->FieldColumn(0), 0), 0x008000u);
}

TEST_F(DBGridTest, ClassicLook)
{
    TDBGrid* grid = Add();
    table->Open();
    ShowForm();
    grid->SetFocus();
    table->Next();
    auto pixels = Pixels(grid->Handle());
    // The captured pixels are compared with the stored golden image of the default look.
    EXPECT_GOLDEN(*pixels, "vcl/dbgrid-classic");
}

} // namespace
