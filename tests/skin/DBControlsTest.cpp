/*
 * Tests the data-aware skinned controls against an in-memory SQLite database of twenty "items"
 * records and a small "kinds" table. The fixture wires table to source but leaves it closed, so
 * each test may change settings such as read-only before opening it. Make binds each new control
 * to source and, where given, to a field, giving it the WinXP style when it has one. The tests
 * cover frames and colours, grids, memos and list boxes driving separate TsuiScrollBar controls,
 * the navigator's layout, hints, actions and timed repeat, the check box, radio group and combo
 * boxes reading and writing fields, and a golden form holding every control.
 */
#include "skin/SUIDBChoice.h"
#include "skin/SUIDBCombo.h"
#include "skin/SUIDBConsts.h"
#include "skin/SUIDBFramed.h"
#include "skin/SUIDBGrid.h"
#include "skin/SUIDBNavigator.h"
#include "skin/SUIMgr.h"
#include "skin/SUIScrollBar.h"
#include "skin/SUIThemeFile.h"

#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqliteDataSet.h"
#include "platform/gdi/BmpFile.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Timer.h"
#include "platform/win/ScrollBars.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/skin/MemoryDatabase.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

// The data sets reach the database only by its name, so db must live as long as the fixture; the
// data sets and sources are owned by form.
class SkinDBTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        form->SetColor(vcl::clWhite);
        // table is not opened here; tests open it when they need records, some after first making
        // it read-only.
        table = vcl::Create<vcl::TSqliteDataSet>(form);
        table->SetDatabaseName(db.Name());
        table->SetTableName("items");
        source = vcl::Create<vcl::TDataSource>(form);
        source->SetDataSet(table);
    }
    // The lookup controls' list: the "kinds" table, open.
    vcl::TDataSource* OpenKinds()
    {
        auto* kinds = vcl::Create<vcl::TSqliteDataSet>(form);
        kinds->SetDatabaseName(db.Name());
        kinds->SetTableName("kinds");
        auto* kindSource = vcl::Create<vcl::TDataSource>(form);
        kindSource->SetDataSet(kinds);
        kinds->Open();
        return kindSource;
    }
    // The requires-expressions let one template build every control, including the grid and
    // navigator, which lack some of these setters; a null field leaves the control without a
    // field.
    template<class T> T* Make(int left, int top, int width, int height, const char* field = nullptr)
    {
        auto* c = vcl::Create<T>(form);
        c->SetParent(form);
        c->SetBounds(left, top, width, height);
        if constexpr (requires { c->SetUIStyle(WinXP); })
            c->SetUIStyle(WinXP);
        if constexpr (requires { c->SetDataSource(source); })
            c->SetDataSource(source);
        if (field) {
            if constexpr (requires { c->SetDataField(field); })
                c->SetDataField(field);
        }
        return c;
    }
    // The bar starts at (0, 0) because attaching it to a control moves and sizes it. Passing
    // another owner lets a bar outlive the control it serves.
    TsuiScrollBar* Bar(int left, int top, int width, int height, vcl::TComponent* owner = nullptr)
    {
        auto* bar = vcl::Create<TsuiScrollBar>(owner ? owner : form);
        bar->SetParent(form);
        bar->SetUIStyle(WinXP);
        bar->SetBounds(left, top, width, height);
        return bar;
    }
    // Reads the field's text in the current record of table.
    std::string Text(const char* field) { return table->FieldByName(field)->Text(); }

    skintest::MemoryDatabase db;
    vcl::TSqliteDataSet* table = nullptr;
    vcl::TDataSource* source = nullptr;
};

// ---- frames and colours

TEST_F(SkinDBTest, FramedControlsShowTheThemeBorderAndTheirColourInATwoPixelBand)
{
    table->Open();
    auto* edit = Make<TsuiDBEdit>(10, 10, 120, 24, "name");
    auto* memo = Make<TsuiDBMemo>(10, 40, 120, 60, "notes");
    auto* list = Make<TsuiDBListBox>(140, 10, 100, 90, "colour");
    for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*> { edit, memo, list })
        c->SetColor(vcl::TColor(0xF0F8FF));
    ShowForm();
    EXPECT_EQ(edit->Text(), "item 1");
    for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*> { edit, memo, list }) {
        auto px = Pixels(c->Handle());
        // Column 0 and the right column hold the border colour. One pixel in, at the top and at
        // the bottom, the control's own colour shows, so the frame is a one-pixel border inside a
        // two-pixel band.
        EXPECT_EQ(ColorAt(*px, 0, 0), 0x686868u) << c->ClassName();
        EXPECT_EQ(ColorAt(*px, px->Width() - 1, px->Height() / 2), 0x686868u) << c->ClassName();
        EXPECT_EQ(ColorAt(*px, 1, 1), 0xF0F8FFu) << c->ClassName();
        EXPECT_EQ(ColorAt(*px, 1, px->Height() - 2), 0xF0F8FFu) << c->ClassName();
        // Two pixels on each side go to the band, so the client area is four pixels narrower than
        // the control.
        EXPECT_EQ(c->ClientWidth(), c->Width() - 4 - (c == memo || c == list ? 0 : 0)) << c->ClassName();
    }
    // A colour set after the style wins over the theme's.
    edit->SetBorderColor(vcl::TColor(0x0000FF));
    // The frame is read from a fresh capture after the border colour changes.
    EXPECT_EQ(ColorAt(*Pixels(edit->Handle()), 0, 0), 0x0000FFu);
}

// While the record is only browsed the platform makes the text fields read-only; they must still
// look like enabled controls of their own colour, not like disabled ones.
TEST_F(SkinDBTest, BrowsedTextFieldsShowTheirOwnColourLikeEditedOnes)
{
    table->Open();
    auto* edit = Make<TsuiDBEdit>(10, 10, 150, 24, "name");
    auto* memo = Make<TsuiDBMemo>(10, 40, 150, 60, "notes");
    auto* combo = Make<TsuiDBComboBox>(10, 110, 150, 22, "colour");
    // The first record's colour, "Green", is in the list, so the combo box shows it.
    for (const char* c : { "Red", "Green", "R" })
        combo->Items()->Add(c);
    auto* lookup = Make<TsuiDBLookupComboBox>(10, 140, 150, 22, "kind");
    vcl::TDataSource* kindSource = OpenKinds();
    lookup->SetListSource(kindSource);
    lookup->SetKeyField("id");
    lookup->SetListField("label");
    const std::initializer_list<vcl::TWinControl*> controls { edit, memo, combo, lookup };
    for (vcl::TWinControl* c : controls)
        c->SetColor(vcl::TColor(0xF0F8FF));
    ShowForm();
    ASSERT_EQ(combo->Text(), "Green");
    // The first pass is in browse state, where the platform makes the fields read-only; the second
    // pass is in edit state.
    for (const bool editing : { false, true }) {
        if (editing)
            table->Edit();
        Pump();
        for (vcl::TWinControl* c : controls) {
            // Right of the text and left of any drop-down button.
            auto px = Pixels(c->Handle());
            // Column 110 lies right of the short texts and left of any drop-down button in these
            // 150-pixel controls.
            EXPECT_EQ(ColorAt(*px, 110, px->Height() / 2), 0xF0F8FFu)
                << c->ClassName() << " editing " << editing;
        }
    }
}

TEST_F(SkinDBTest, GridTakesItsColoursFromTheStyleOrTheFileTheme)
{
    auto* grid = Make<TsuiDBGrid>(10, 10, 300, 150);
    grid->SetUIStyle(WinXP);
    // Setting WinXP sets every grid colour at once, without painting.
    EXPECT_EQ(grid->FixedColor(), vcl::TColor(0xEFD3C6));
    EXPECT_EQ(grid->Color(), vcl::TColor(0xDEEBEF));
    EXPECT_EQ(grid->TitleFontColor(), vcl::clBlack);
    EXPECT_EQ(grid->FontColor(), vcl::clBlack);
    EXPECT_EQ(grid->BorderColor(), vcl::TColor(0x686868));
    EXPECT_EQ(grid->BGColor(), grid->Color());
    EXPECT_EQ(grid->FixedBGColor(), grid->FixedColor());
    EXPECT_EQ(grid->FocusedColor(), vcl::TColor(0x008000));
    EXPECT_EQ(grid->SelectedColor(), vcl::TColor(0x00FFFF));

    grid->SetUIStyle(MacOS);
    // MacOS's menu selected font colour is what the grid takes for its title font.
    EXPECT_EQ(GetInsideThemeColor(MacOS, SUI_THEME_MENU_SELECTED_FONT_COLOR), vcl::TColor(0xFFFFFF));
    EXPECT_EQ(grid->TitleFontColor(), vcl::TColor(0xFFFFFF));
    EXPECT_EQ(grid->FontColor(), vcl::clBlack);

    // A file theme whose menu font is white: the cells' font becomes black, the rest its own.
    std::string dir = (std::filesystem::temp_directory_path() / "tav-skin-db-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string file = dir + "/white.sui";
    {
        TsuiThemeFileWriter writer(file);
        writer.AddInteger("MenuFontColor", 0xFFFFFF);
        writer.AddInteger("MenuSelectedFontColor", 0x123456);
        writer.AddInteger("ControlBackgroundColor", 0x203040);
        // Save writes the file before the theme reads it.
        writer.Save();
    }
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(file);
    grid->SetFileTheme(theme);
    // With the file theme, a white menu font makes the cells' font black, the selected menu font
    // becomes the title font, and the control background becomes the grid's colour.
    grid->SetUIStyle(FromThemeFile);
    EXPECT_EQ(grid->FontColor(), vcl::clBlack);
    EXPECT_EQ(grid->TitleFontColor(), vcl::TColor(0x123456));
    EXPECT_EQ(grid->Color(), vcl::TColor(0x203040));
    // The theme's loss brings DeepBlue back.
    vcl::Free(theme);
    EXPECT_EQ(grid->FileTheme(), nullptr);
    EXPECT_EQ(grid->UIStyle(), DeepBlue);
    // The temporary directory and its theme file are removed by hand because mkdtemp made them.
    std::filesystem::remove_all(dir);
}

TEST_F(SkinDBTest, GridCellsAreFilledFocusedOverSelectedAndFixedCellsAreLeftAlone)
{
    table->Open();
    auto* grid = Make<TsuiDBGrid>(10, 10, 360, 200);
    ShowForm();
    grid->SetFocus();
    Pump();
    auto px = Pixels(grid->Handle());
    // Row 1 is the first data row; the title row is taken to be as high.
    const int rowHeight = grid->RowHeights(1);
    // The current record's first data cell is selected and focused: green wins over yellow.
    const int focusedX = grid->ColWidths(0) + grid->ColWidths(1) - 3;
    // One pixel of frame, the title row, then three pixels above the bottom of the first data row.
    const int firstRowY = 1 + rowHeight + rowHeight - 3;
    EXPECT_EQ(ColorAt(*px, focusedX, firstRowY), 0x008000u);
    // A plain cell shows the grid's colour (in RGB).
    EXPECT_EQ(ColorAt(*px, focusedX, firstRowY + rowHeight + 1), win::COLORREF(grid->Color()));
    // The title row keeps the framework's fixed colour.
    EXPECT_EQ(ColorAt(*px, focusedX, rowHeight - 3), win::COLORREF(grid->FixedColor()));
    // The frame.
    EXPECT_EQ(ColorAt(*px, 0, 0), 0x686868u);
}

// ---- mirrored scroll bars

TEST_F(SkinDBTest, GridVerticalBarMovesTheRecordAndFollowsIt)
{
    // Attaching the bar makes it vertical and puts it one pixel inside the grid's right and top
    // edges. Its range 1 to 20 is the record numbers, so a position selects that record directly.
    table->Open();
    auto* grid = Make<TsuiDBGrid>(10, 10, 300, 150);
    auto* vb = Bar(0, 0, 16, 100);
    grid->SetVScrollBar(vb);
    ShowForm();
    EXPECT_EQ(vb->Orientation(), suiVertical);
    EXPECT_EQ(vb->Left(), 10 + 300 - vb->Width() - 1);
    EXPECT_EQ(vb->Top(), 11);
    EXPECT_EQ(vb->Max(), 20);
    EXPECT_EQ(vb->Min(), 1);
    EXPECT_TRUE(vb->Visible());
    struct Case {
        int position, recNo;
    };
    for (const Case c : { Case { 5, 5 }, Case { 1, 1 }, Case { 19, 19 }, Case { 20, 20 }, Case { 7, 7 } }) {
        vb->SetPosition(c.position);
        EXPECT_EQ(table->RecNo(), c.recNo) << c.position;
    }
    // Beyond the record count: the last record. (The bar's own range stops at 20; the grid's
    // handler is reached with a larger number when the records shrink under it.)
    vb->SetMax(40);
    vb->SetPosition(30);
    EXPECT_EQ(table->RecNo(), 20);
    // Moving the record moves the bar.
    table->First();
    table->MoveBy(3);
    Pump();
    EXPECT_EQ(vb->Position(), 4);
    EXPECT_EQ(vb->Max(), 20);
}

TEST_F(SkinDBTest, MemoOwnScrollBarsFollowTheSkinnedOnesAndADetachedBarIsNeutral)
{
    // Attaching a vertical bar switches the memo's own bars to vertical, and adding a horizontal
    // one to both. The bars are laid inside the two-pixel band: the horizontal bar stops where the
    // vertical one starts, and the vertical one stops above the horizontal one.
    table->Open();
    auto* memo = Make<TsuiDBMemo>(10, 10, 200, 120, "notes");
    auto* vb = Bar(0, 0, 16, 100);
    auto* hb = Bar(0, 0, 100, 16);
    memo->SetVScrollBar(vb);
    EXPECT_EQ(memo->ScrollBars(), vcl::ssVertical);
    memo->SetHScrollBar(hb);
    EXPECT_EQ(memo->ScrollBars(), vcl::ssBoth);
    EXPECT_EQ(hb->Orientation(), suiHorizontal);
    EXPECT_EQ(hb->Left(), 11);
    EXPECT_EQ(hb->Width(), 200 - 2 - vb->Width());
    EXPECT_EQ(hb->Top(), 10 + 120 - hb->Height() - 2);
    EXPECT_EQ(vb->Left(), 10 + 200 - vb->Width() - 2);
    EXPECT_EQ(vb->Height(), 120 - 2 - hb->Height());
    ShowForm();
    // The text fits: the bars stay, their thumbs do not show.
    EXPECT_TRUE(vb->Visible());
    // The bar stays visible even with nothing to scroll; only its thumb is hidden.
    EXPECT_FALSE(vb->SliderVisible());

    // Detaching resets the bar to a neutral state: range up to 100, no thumb, enabled and without
    // a change handler.
    memo->SetHScrollBar(nullptr);
    EXPECT_EQ(memo->ScrollBars(), vcl::ssVertical);
    EXPECT_EQ(hb->Max(), 100);
    EXPECT_EQ(hb->LineButton(), 0);
    EXPECT_TRUE(hb->Enabled());
    EXPECT_FALSE(hb->OnChange());

    // A long text: the vertical bar gets a thumb, and moving the bar scrolls the memo.
    std::string text;
    // Sixty lines are more than a 120-pixel memo shows, which gives the vertical bar a thumb.
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    Pump();
    EXPECT_TRUE(vb->SliderVisible());
    EXPECT_GT(vb->LineButton(), 0);
    EXPECT_GT(vb->Max(), 10);
    vb->SetPosition(20);
    Pump();
    // Moving the skinned bar sets the memo window's own scroll position to the same number.
    EXPECT_EQ(win::GetScrollPos(memo->Handle(), win::SB_VERT), 20);

    // A disabled memo empties its bar and hides the thumb.
    memo->SetEnabled(false);
    EXPECT_EQ(vb->LineButton(), 0);
    EXPECT_FALSE(vb->Enabled());
    EXPECT_FALSE(vb->SliderVisible());
    EXPECT_TRUE(vb->Visible());

    // A freed bar is dropped, and the memo's own bars follow.
    vcl::Free(vb);
    EXPECT_EQ(memo->VScrollBar(), nullptr);
    EXPECT_EQ(memo->ScrollBars(), vcl::ssNone);
}

TEST_F(SkinDBTest, ListBoxBarsFollowTheItemsAndTheEnabledState)
{
    // Unlike the memo's bar, the list box's bar is hidden while all the items fit.
    table->Open();
    auto* list = Make<TsuiDBListBox>(10, 10, 150, 100, "colour");
    auto* vb = Bar(0, 0, 16, 100);
    list->SetVScrollBar(vb);
    list->Items()->Add("Red");
    list->Items()->Add("Green");
    ShowForm();
    EXPECT_FALSE(vb->Visible()) << "two items fit";
    for (int i = 0; i < 30; ++i)
        list->Items()->Add("Colour " + std::to_string(i));
    Pump();
    EXPECT_TRUE(vb->Visible());
    EXPECT_TRUE(vb->Enabled());
    // The thumb size is kept to check that re-enabling restores the same thumb.
    const int thumb = vb->LineButton();
    EXPECT_GT(thumb, 0);
    // A disabled window's own bar is unavailable here, so the skinned one is emptied and hidden
    // with it, and comes back with it.
    list->SetEnabled(false);
    EXPECT_FALSE(vb->Enabled());
    EXPECT_FALSE(vb->Visible());
    list->SetEnabled(true);
    EXPECT_TRUE(vb->Visible());
    EXPECT_EQ(vb->LineButton(), thumb);
    vb->SetPosition(10);
    // The bar's position is the index of the top visible item.
    EXPECT_EQ(list->TopIndex(), 10);
    // Removing items brings the bar up to date.
    while (list->Items()->Count() > 2)
        list->Items()->Delete(list->Items()->Count() - 1);
    EXPECT_FALSE(vb->Visible());

    // A lookup list box of twelve rows.
    auto* kinds = vcl::Create<vcl::TSqliteDataSet>(form);
    kinds->SetDatabaseName(db.Name());
    // Four copies of the kinds rows, with ids offset by 0, 10, 20 and 30 so the keys stay
    // distinct; that makes the twelve rows the next message counts.
    kinds->SetSQL("SELECT id, label FROM kinds UNION ALL SELECT id + 10, label || ' ' || id FROM kinds "
                  "UNION ALL SELECT id + 20, label || ' plated' FROM kinds UNION ALL SELECT id + 30, "
                  "label || ' cast' FROM kinds");
    auto* kindSource = vcl::Create<vcl::TDataSource>(form);
    kindSource->SetDataSet(kinds);
    kinds->Open();
    auto* lookup = Make<TsuiDBLookupListBox>(170, 10, 150, 60, "kind");
    lookup->SetListSource(kindSource);
    lookup->SetKeyField("id");
    lookup->SetListField("label");
    auto* lb = Bar(0, 0, 16, 100);
    lookup->SetVScrollBar(lb);
    ShowForm();
    EXPECT_TRUE(lb->Visible()) << "twelve rows in a box of three";
    EXPECT_GT(lb->LineButton(), 0);
    // The lookup list box's bar sits two pixels inside its right edge, as the memo's does.
    EXPECT_EQ(lb->Left(), 170 + 150 - lb->Width() - 2);
    // Scrolling the bar scrolls the rows.
    lb->SetPosition(4);
    EXPECT_EQ(lookup->TopIndex(), 4);
    // The lookup list box asks nothing of its own enabled state, only of its window's bar; and a
    // disabled window's own bar is unavailable here, so its skinned bar is emptied and hidden as
    // the list box's is, and comes back with it.
    const int lookupThumb = lb->LineButton();
    lookup->SetEnabled(false);
    Pump();
    EXPECT_FALSE(lb->Enabled());
    EXPECT_FALSE(lb->Visible());
    lookup->SetEnabled(true);
    Pump();
    EXPECT_TRUE(lb->Enabled());
    EXPECT_TRUE(lb->Visible());
    EXPECT_EQ(lb->LineButton(), lookupThumb);
}

TEST_F(SkinDBTest, AMemoFreedBeforeItsBarsLeavesThemNeutralAndScrollable)
{
    // The other form owns the bars, so they outlive the memo and must be let go when it is freed.
    // Freeing other at the end frees them.
    table->Open();
    // The bars belong to another owner than the memo's form.
    auto* other = vcl::Create<vcl::TForm>(vcl::Application());
    auto* memo = Make<TsuiDBMemo>(10, 10, 200, 120, "notes");
    auto* vb = Bar(0, 0, 16, 100, other);
    auto* hb = Bar(0, 0, 100, 16, other);
    memo->SetVScrollBar(vb);
    memo->SetHScrollBar(hb);
    ShowForm();
    // A thumb is set first, so the reset to 0 shows that freeing the memo emptied the bar.
    vb->SetLineButton(30);
    vcl::Free(memo);
    EXPECT_FALSE(vb->OnChange());
    EXPECT_EQ(vb->LineButton(), 0);
    EXPECT_EQ(vb->Max(), 100);
    EXPECT_TRUE(vb->Enabled());
    // Scrolling them reaches no freed memo (AddressSanitizer watches).
    vb->SetPosition(40);
    hb->SetPosition(60);
    Pump();
    EXPECT_EQ(vb->Position(), 40);
    vcl::Free(other);
}

// ---- navigator

TEST_F(SkinDBTest, NavigatorSpreadsItsWidthOverTheVisibleButtons)
{
    // Ten buttons of 25 pixels give the default width of 250.
    auto* nav = vcl::Create<TsuiDBNavigator>(form);
    nav->SetParent(form);
    EXPECT_EQ(nav->Width(), 250);
    EXPECT_EQ(nav->Height(), 30);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(nav->Buttons(vcl::TNavigateBtn(i))->Width(), 25) << i;

    // An unaligned navigator keeps only whole button widths: 253 becomes 10 * 25 = 250.
    nav->SetBounds(0, 0, 253, 30);
    EXPECT_EQ(nav->Width(), 250) << "an unaligned navigator drops the remainder";

    // Aligned to the top, its width is set by the form's 253-pixel client area, and the layout is
    // redone at that width.
    nav->SetAlign(vcl::alTop);
    nav->SetBounds(0, 0, 253, 30);
    ShowForm();
    nav->SetAlign(vcl::alNone);
    nav->SetAlign(vcl::alTop);
    form->SetClientWidth(253);
    Pump();
    ASSERT_EQ(nav->Width(), 253);
    int x = 0;
    for (int i = 0; i < 10; ++i) {
        const auto b = vcl::TNavigateBtn(i);
        // The 3 pixels left over go one each to the Prior, Delete and Cancel buttons, which are 26
        // wide.
        const int wide = b == vcl::nbPrior || b == vcl::nbDelete || b == vcl::nbCancel ? 26 : 25;
        EXPECT_EQ(nav->Buttons(b)->Width(), wide) << i;
        EXPECT_EQ(nav->Buttons(b)->Left(), x) << i;
        x += wide;
    }
    nav->SetAlign(vcl::alNone);

    // With a window as without one.
    ASSERT_TRUE(nav->HandleAllocated());
    // A request below the minimum grows to 200 by 18, twenty pixels for each of the ten buttons.
    nav->SetBounds(0, 40, 100, 10);
    EXPECT_EQ(nav->Width(), 200);
    EXPECT_EQ(nav->Height(), 18);

    // With one visible button it takes the full width; hidden buttons are moved just past the
    // right edge and left invisible.
    nav->SetVisibleButtons({ vcl::nbFirst });
    nav->SetBounds(0, 40, 120, 24);
    EXPECT_EQ(nav->Buttons(vcl::nbFirst)->Width(), 120);
    EXPECT_EQ(nav->Buttons(vcl::nbFirst)->Left(), 0);
    EXPECT_EQ(nav->Buttons(vcl::nbLast)->Left(), nav->Width() + 1);
    EXPECT_FALSE(nav->Buttons(vcl::nbLast)->Visible());
}

TEST_F(SkinDBTest, NavigatorHintsComeFromTheStringTableAndTheUsersNonEmptyLines)
{
    // Hints are loaded by id from the string table; an id it lacks gives an empty string.
    EXPECT_EQ(LoadSUIDBString(65398), "First record");
    EXPECT_EQ(LoadSUIDBString(65406), "Cancel edit");
    EXPECT_EQ(LoadSUIDBString(65376), "Refresh data");
    EXPECT_EQ(LoadSUIDBString(65377), "Delete record?");
    EXPECT_EQ(LoadSUIDBString(1), "");
    auto* nav = vcl::Create<TsuiDBNavigator>(form);
    // The default hints in TNavigateBtn order, which each button shows without hints of the
    // user's.
    const char* defaults[] = { "First record", "Prior record", "Next record", "Last record", "Insert record",
        "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data" };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(nav->Buttons(vcl::TNavigateBtn(i))->Hint(), defaults[i]);

    struct Case {
        std::vector<std::string> lines;
        std::string first, prior;
    };
    // The user's hints apply line by line in button order; an empty line keeps that button's
    // default, as does a missing line.
    const Case cases[] = {
        { { "Go to the start" }, "Go to the start", "Prior record" },
        { { "", "Back one" }, "First record", "Back one" },
    };
    for (const Case& c : cases) {
        rtl::TStringList hints;
        for (const std::string& line : c.lines)
            hints.Add(line);
        nav->SetHints(&hints);
        EXPECT_EQ(nav->Buttons(vcl::nbFirst)->Hint(), c.first);
        EXPECT_EQ(nav->Buttons(vcl::nbPrior)->Hint(), c.prior);
        EXPECT_EQ(nav->Buttons(vcl::nbNext)->Hint(), "Next record");
    }
    rtl::TStringList same;
    for (const char* text : defaults)
        same.Add(text);
    nav->SetHints(&same);
    EXPECT_EQ(nav->Hints()->Count(), 0) << "the default texts clear the user's hints";
}

TEST_F(SkinDBTest, NavigatorActsEnablesItsButtonsAndAsksBeforeDeleting)
{
    // The data source is set but the table is closed, so every button starts disabled.
    auto* nav = Make<TsuiDBNavigator>(10, 10, 250, 25);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(nav->Buttons(vcl::TNavigateBtn(i))->Enabled()) << "inactive: " << i;
    std::vector<std::string> log;
    nav->BeforeAction
        = [&](rtl::TObject*, vcl::TNavigateBtn b) { log.push_back("before " + std::to_string(b)); };
    nav->OnClick = [&](rtl::TObject*, vcl::TNavigateBtn b) { log.push_back("click " + std::to_string(b)); };
    nav->BtnClick(vcl::nbNext);
    EXPECT_EQ(log, std::vector<std::string> { "click 2" }) << "no data set: nothing done, OnClick still";
    log.clear();

    // On the first record in browse state, First and Prior have nowhere to go and Post has nothing
    // to post.
    table->Open();
    EXPECT_FALSE(nav->Buttons(vcl::nbFirst)->Enabled());
    EXPECT_FALSE(nav->Buttons(vcl::nbPrior)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbNext)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbDelete)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbEdit)->Enabled());
    EXPECT_FALSE(nav->Buttons(vcl::nbPost)->Enabled());
    // BeforeAction runs before the move, then OnClick after it; nbLast lands on record 20.
    nav->BtnClick(vcl::nbLast);
    EXPECT_EQ(log, (std::vector<std::string> { "before 3", "click 3" }));
    EXPECT_EQ(table->RecNo(), 20);
    EXPECT_FALSE(nav->Buttons(vcl::nbNext)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbFirst)->Enabled());
    // While editing, Edit is disabled and Post and Cancel are enabled; Cancel returns to browse
    // state.
    nav->BtnClick(vcl::nbEdit);
    EXPECT_FALSE(nav->Buttons(vcl::nbEdit)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbPost)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbCancel)->Enabled());
    nav->BtnClick(vcl::nbCancel);

    std::vector<std::string> asked;
    // The handler stands in for the dialog and returns answer, which changes between clicks.
    int answer = vcl::mrCancel;
    vcl::SetMessageDlgHandler(
        [&](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons) {
            asked.push_back(text);
            EXPECT_EQ(type, vcl::mtConfirmation);
            EXPECT_EQ(buttons, vcl::mbOKCancel);
            return answer;
        });
    log.clear();
    // The question comes from the string table; Cancel deletes nothing but OnClick still runs.
    nav->BtnClick(vcl::nbDelete);
    EXPECT_EQ(asked, std::vector<std::string> { "Delete record?" });
    EXPECT_EQ(table->RecordCount(), 20) << "Cancel deletes nothing";
    EXPECT_EQ(log.back(), "click 5");
    answer = vcl::mrOk;
    nav->BtnClick(vcl::nbDelete);
    EXPECT_EQ(table->RecordCount(), 19);
    // Without confirmation the record is deleted and the handler is not asked, so asked keeps its
    // two entries.
    nav->SetConfirmDelete(false);
    nav->BtnClick(vcl::nbDelete);
    EXPECT_EQ(table->RecordCount(), 18);
    EXPECT_EQ(asked.size(), 2u);
    vcl::SetMessageDlgHandler(nullptr);

    // A read-only data set cannot be edited, inserted into or deleted from.
    table->Close();
    table->SetReadOnly(true);
    table->Open();
    EXPECT_FALSE(nav->Buttons(vcl::nbInsert)->Enabled());
    EXPECT_FALSE(nav->Buttons(vcl::nbDelete)->Enabled());
    EXPECT_FALSE(nav->Buttons(vcl::nbEdit)->Enabled());
    EXPECT_TRUE(nav->Buttons(vcl::nbNext)->Enabled());
    // Disabling the navigator disables every button, even those the data set would allow.
    nav->SetEnabled(false);
    EXPECT_FALSE(nav->Buttons(vcl::nbNext)->Enabled());
}

class SkinDBTimedTest : public SkinDBTest {
protected:
    void SetUp() override
    {
        SkinDBTest::SetUp();
        // The virtual clock starts at 1000 ms and moves only when a test advances it.
        win::UseVirtualClock(1000);
    }
    void TearDown() override
    {
        // The real clock comes back only after the base fixture has torn down the form and its
        // timers.
        SkinDBTest::TearDown();
        win::UseRealClock();
    }
    // Time moves in 10 ms steps with the events pumped after each, so timers fire at 10 ms
    // resolution; the rest below 10 is dropped, and Advance(25) moves 20 ms.
    void Advance(int ms)
    {
        for (int i = 0; i < ms / 10; ++i) {
            win::AdvanceClock(10);
            Pump();
        }
    }
};

TEST_F(SkinDBTimedTest, HoldingNextRepeatsAfter400ThenEvery100MillisecondsAndAnErrorStopsIt)
{
    table->Open();
    auto* nav = Make<TsuiDBNavigator>(10, 10, 250, 25);
    ShowForm();
    TsuiNavButton* next = nav->Buttons(vcl::nbNext);
    // Traced from the press: 390 ms do nothing and the first repeat at 400 ms moves to record 2.
    // Every 100 ms after that moves one record: 3, then 5 after 200 ms more. The release moves
    // once more to 6, and the timer stops.
    display->Press(win::MouseButton::Left, At(next, 10, 10));
    Pump();
    EXPECT_EQ(table->RecNo(), 1) << "the press alone does not act";
    Advance(390);
    EXPECT_EQ(table->RecNo(), 1);
    Advance(20);
    EXPECT_EQ(table->RecNo(), 2);
    Advance(100);
    EXPECT_EQ(table->RecNo(), 3);
    Advance(200);
    EXPECT_EQ(table->RecNo(), 5);
    display->Release(win::MouseButton::Left, At(next, 10, 10));
    Pump();
    EXPECT_EQ(table->RecNo(), 6) << "the release clicks once more";
    Advance(300);
    EXPECT_EQ(table->RecNo(), 6);
    ASSERT_TRUE(next->RepeatTimer());
    EXPECT_FALSE(next->RepeatTimer()->Enabled());

    // An action that raises stops the repeat.
    int calls = 0;
    nav->BeforeAction = [&](rtl::TObject*, vcl::TNavigateBtn) {
        if (++calls == 2)
            throw std::runtime_error("refused");
    };
    display->Press(win::MouseButton::Left, At(next, 10, 10));
    Pump();
    // The handler swallows exceptions the application catches, so the throw does not fail the
    // test; the try block also catches one that escapes.
    vcl::Application()->OnException = [](rtl::TObject*, const std::exception&) {};
    Advance(420);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(table->RecNo(), 7);
    try {
        Advance(100);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(next->RepeatTimer()->Enabled());
    // The release happens at (200, 200), outside the button, so it adds no click.
    display->Release(win::MouseButton::Left, At(next, 200, 200));
    Pump();
}

TEST_F(SkinDBTest, ArrowKeysMoveTheFocusMarkOverVisibleButtonsOnly)
{
    auto* nav = Make<TsuiDBNavigator>(10, 10, 250, 25);
    nav->SetTabStop(true);
    // Every button but Insert is visible.
    nav->SetVisibleButtons({ vcl::nbFirst, vcl::nbPrior, vcl::nbNext, vcl::nbLast, vcl::nbDelete, vcl::nbEdit,
        vcl::nbPost, vcl::nbCancel, vcl::nbRefresh });
    ShowForm();
    nav->SetFocus();
    Pump();
    // Presses the key, pumps, and returns the button holding the focus mark.
    auto key = [&](int vk) {
        display->PressKey(vk);
        Pump();
        return nav->FocusedButton();
    };
    EXPECT_EQ(key(win::VK_LEFT), vcl::nbFirst) << "nothing before the first visible button";
    // Three steps right go First, Prior, Next, Last.
    for (int i = 0; i < 3; ++i)
        key(win::VK_RIGHT);
    EXPECT_EQ(nav->FocusedButton(), vcl::nbLast);
    EXPECT_EQ(key(win::VK_RIGHT), vcl::nbDelete) << "the hidden insert button is passed over";
    // Four more steps go Edit, Post, Cancel, Refresh.
    for (int i = 0; i < 4; ++i)
        key(win::VK_RIGHT);
    EXPECT_EQ(nav->FocusedButton(), vcl::nbRefresh);
    EXPECT_EQ(key(win::VK_RIGHT), vcl::nbRefresh);
    EXPECT_EQ(key(win::VK_LEFT), vcl::nbCancel);
}

// ---- check box and radio group

TEST_F(SkinDBTest, CheckBoxMatchesItsValueListWithoutRegardToCaseAndWritesTheFirstItem)
{
    table->Open();
    auto* box = Make<TsuiDBCheckBox>(10, 10, 120, 20, "answer");
    // Each value is a semicolon-separated list matched without regard to case, so "y" checks the
    // box; text in neither list, such as "", leaves it unchecked.
    box->SetValueChecked("Yes;Y");
    box->SetValueUnchecked("No;N");
    struct Case {
        int recNo;
        const char* text;
        bool checked;
    };
    // Records 4, 1, 2, 3 hold "Yes", "No", "y", "".
    for (const Case c :
        { Case { 4, "Yes", true }, Case { 2, "y", true }, Case { 1, "No", false }, Case { 3, "", false } }) {
        table->SetRecNo(c.recNo);
        EXPECT_EQ(Text("answer"), c.text);
        EXPECT_EQ(box->Checked(), c.checked) << c.text;
    }
    table->SetRecNo(1);
    ShowForm();
    // Record 1 holds "No"; the click starts editing and checks the box, and Post writes "Yes", the
    // first item of the checked list.
    Click(box, 5, 8);
    EXPECT_TRUE(box->Checked());
    table->Post();
    EXPECT_EQ(Text("answer"), "Yes");
    Click(box, 5, 8);
    table->Post();
    EXPECT_EQ(Text("answer"), "No");

    // A boolean field.
    box->SetDataField("done");
    table->SetRecNo(1);
    EXPECT_TRUE(box->Checked());
    Click(box, 5, 8);
    table->Post();
    EXPECT_FALSE(table->FieldByName("done")->AsBoolean());
    // No field: unchecked.
    box->SetDataField("");
    EXPECT_FALSE(box->Checked());
}

TEST_F(SkinDBTest, ACheckBoxThatCannotEditItsFieldIgnoresTheClick)
{
    struct Case {
        const char* what;
        bool readOnlyDataSet, readOnlyControl, autoEdit;
    };
    // Each case makes a fresh box on the same field and frees it, so one case's box cannot take
    // the next case's click.
    for (const Case c :
        { Case { "read-only data set", true, false, true }, Case { "read-only control", false, true, true },
            Case { "no editing on demand", false, false, false } }) {
        table->Close();
        table->SetReadOnly(c.readOnlyDataSet);
        table->Open();
        source->SetAutoEdit(c.autoEdit);
        auto* box = Make<TsuiDBCheckBox>(10, 10, 120, 20, "done");
        box->SetReadOnly(c.readOnlyControl);
        ShowForm();
        ASSERT_TRUE(box->Checked()) << c.what;
        Click(box, 5, 8);
        EXPECT_TRUE(box->Checked()) << c.what;
        // The data set stays in browse state, so the refused click did not even start an edit.
        EXPECT_EQ(table->State(), vcl::dsBrowse) << c.what;
        EXPECT_TRUE(table->FieldByName("done")->AsBoolean()) << c.what;
        vcl::Free(box);
    }
}

TEST_F(SkinDBTest, RadioGroupShowsTheButtonWhoseValueEqualsTheFieldExactly)
{
    table->Open();
    auto* group = Make<TsuiDBRadioGroup>(10, 10, 150, 80, "colour");
    rtl::TStringList items, values;
    items.Add("Red");
    items.Add("Green");
    values.Add("R");
    // An empty value makes the button use its caption, so button 1's value is "Green"; an index
    // with no button gives "".
    values.Add("");
    group->SetItems(&items);
    group->SetValues(&values);
    EXPECT_EQ(group->GetButtonValue(0), "R");
    EXPECT_EQ(group->GetButtonValue(1), "Green");
    EXPECT_EQ(group->GetButtonValue(5), "");
    int changes = 0;
    group->OnChange = [&](rtl::TObject*) { ++changes; };
    struct Case {
        int recNo;
        const char* text;
        int index;
    };
    // Records 1, 2, 3, 4 hold "Green", "R", "r", "Red".
    for (const Case c :
        { Case { 1, "Green", 1 }, Case { 2, "R", 0 }, Case { 3, "r", -1 }, Case { 4, "Red", -1 } }) {
        table->SetRecNo(c.recNo);
        EXPECT_EQ(group->ItemIndex(), c.index) << c.text;
        EXPECT_EQ(group->Value(), c.text);
    }
    // OnChange follows the field's value, not the button: records 3 and 4 both choose -1 and still
    // count.
    EXPECT_EQ(changes, 3) << "the first record's value was shown before";
    // Choosing a button writes its value.
    table->SetRecNo(1);
    ShowForm();
    Click(group->Buttons(0), 5, 8);
    EXPECT_EQ(group->ItemIndex(), 0);
    table->Post();
    EXPECT_EQ(Text("colour"), "R");

    // A choice the data set cannot take is refused.
    source->SetAutoEdit(false);
    Click(group->Buttons(1), 5, 8);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(table->State(), vcl::dsBrowse);
}

// ---- what a user meets

// A field without a value chooses nothing, and the controls follow it to a record that has one.
TEST_F(SkinDBTest, NullFieldsChooseNothing)
{
    // Record 1's answer, colour and kind are cleared, so the controls show it with null fields.
    db.Db().Exec("UPDATE items SET answer = NULL, colour = NULL, kind = NULL WHERE rowid = 1");
    vcl::TDataSource* kindSource = OpenKinds();
    table->Open();
    auto* box = Make<TsuiDBCheckBox>(10, 10, 120, 20, "answer");
    box->SetValueChecked("Yes;y");
    auto* group = Make<TsuiDBRadioGroup>(10, 40, 150, 80, "colour");
    rtl::TStringList items;
    items.Add("Red");
    items.Add("Green");
    group->SetItems(&items);
    auto* combo = Make<TsuiDBComboBox>(170, 10, 150, 22, "colour");
    combo->Items()->Add("Green");
    auto* lookup = Make<TsuiDBLookupComboBox>(170, 40, 150, 22, "kind");
    lookup->SetListSource(kindSource);
    lookup->SetKeyField("id");
    lookup->SetListField("label");
    ShowForm();
    ASSERT_TRUE(table->FieldByName("colour")->IsNull());
    struct Case {
        int recNo;
        bool checked;
        int index;
        const char* colour;
        const char* kind;
    };
    // Record 2 holds "y", "R" and kind 3; record 5 "No", "Green" and kind 3.
    for (const Case c : { Case { 1, false, -1, "", "" }, Case { 2, true, -1, "R", "zinc" },
             Case { 1, false, -1, "", "" }, Case { 5, false, 1, "Green", "zinc" } }) {
        table->SetRecNo(c.recNo);
        Pump();
        EXPECT_EQ(box->Checked(), c.checked) << c.recNo;
        EXPECT_EQ(group->ItemIndex(), c.index) << c.recNo;
        EXPECT_EQ(group->Value(), c.colour) << c.recNo;
        EXPECT_EQ(combo->Text(), c.colour) << c.recNo;
        EXPECT_EQ(lookup->Text(), c.kind) << c.recNo;
    }
}

// Backspace starts editing without a change, Space toggles, Escape shows the field again, and a
// cancelled edit shows the stored value.
TEST_F(SkinDBTest, CheckBoxKeysAndACancelledEdit)
{
    table->Open();
    auto* box = Make<TsuiDBCheckBox>(10, 10, 120, 20, "done");
    ShowForm();
    box->SetFocus();
    Pump();
    ASSERT_TRUE(box->Checked());
    // Backspace puts the data set into edit state without changing the box.
    display->PressKey(win::VK_BACK);
    Pump();
    EXPECT_EQ(table->State(), vcl::dsEdit);
    EXPECT_TRUE(box->Checked());
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_FALSE(box->Checked());
    // Escape shows the field's value in the record, still true.
    display->PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_TRUE(box->Checked()) << "Escape shows the field again";
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_FALSE(box->Checked());
    // Cancel restores the stored true value.
    table->Cancel();
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(table->FieldByName("done")->AsBoolean());
    // Without editing on demand, Space changes nothing.
    source->SetAutoEdit(false);
    // Without editing on demand, Space cannot start an edit, so the box and state stay as they
    // are.
    display->PressKey(win::VK_SPACE);
    Pump();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(table->State(), vcl::dsBrowse);
}

// Leaving a choice whose value the field refuses raises, and the choice keeps the focus and what
// the user chose, so nothing is lost.
TEST_F(SkinDBTest, LeavingAChoiceTheFieldRefusesKeepsTheFocus)
{
    table->Open();
    auto* other = Make<TsuiDBEdit>(200, 10, 120, 24, "name");
    // qty holds the number 10, so neither "many" nor "few" can be written to it.
    auto* box = Make<TsuiDBCheckBox>(10, 10, 120, 20, "qty");
    box->SetValueChecked("many");
    box->SetValueUnchecked("few");
    ShowForm();
    box->SetFocus();
    Pump();
    display->PressKey(win::VK_SPACE);
    Pump();
    ASSERT_TRUE(box->Checked());
    // Leaving the box writes "many" to qty; the field refuses it and the focus change throws.
    EXPECT_ANY_THROW(other->SetFocus());
    Pump();
    EXPECT_TRUE(box->Focused());
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(table->State(), vcl::dsEdit);
    table->Cancel();
    EXPECT_EQ(Text("qty"), "10");

    // Without a values list the group writes its captions, which qty refuses too.
    auto* group = Make<TsuiDBRadioGroup>(10, 40, 150, 80, "qty");
    rtl::TStringList items;
    items.Add("ten");
    items.Add("twenty");
    group->SetItems(&items);
    Pump();
    Click(group->Buttons(1), 5, 8);
    ASSERT_EQ(group->ItemIndex(), 1);
    EXPECT_ANY_THROW(other->SetFocus());
    Pump();
    EXPECT_TRUE(group->Buttons(1)->Focused());
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(table->State(), vcl::dsEdit);
    table->Cancel();
    // After Cancel qty holds 10 again, which matches neither caption.
    EXPECT_EQ(group->ItemIndex(), -1);
}

// Both combo boxes write the value chosen with the keyboard; Escape on the text combo shows the
// field again.
TEST_F(SkinDBTest, BothComboBoxesWriteTheChosenValue)
{
    vcl::TDataSource* kindSource = OpenKinds();
    table->Open();
    auto* combo = Make<TsuiDBComboBox>(10, 10, 150, 22, "colour");
    for (const char* c : { "Red", "Green", "R" })
        combo->Items()->Add(c);
    auto* lookup = Make<TsuiDBLookupComboBox>(10, 40, 150, 22, "kind");
    lookup->SetListSource(kindSource);
    lookup->SetKeyField("id");
    lookup->SetListField("label");
    ShowForm();
    ASSERT_EQ(combo->Text(), "Green");
    ASSERT_EQ(lookup->Text(), "brass");

    combo->SetFocus();
    Pump();
    // The text "Green" is not a selection of the list, so the first step takes the first item.
    display->PressKey(win::VK_DOWN);
    Pump();
    EXPECT_EQ(combo->Text(), "Red");
    EXPECT_EQ(table->State(), vcl::dsEdit);
    display->PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_EQ(combo->Text(), "Green") << "Escape shows the field again";
    // The list still stands on "Red": two steps on is "R".
    display->PressKey(win::VK_DOWN);
    display->PressKey(win::VK_DOWN);
    Pump();
    EXPECT_EQ(combo->Text(), "R");
    table->Post();
    EXPECT_EQ(Text("colour"), "R");

    lookup->SetFocus();
    Pump();
    display->PressKey(win::VK_DOWN);
    Pump();
    // Down from "brass" moves to "zinc", and Post writes its key, 3, to the kind field.
    EXPECT_EQ(lookup->Text(), "zinc");
    table->Post();
    EXPECT_EQ(Text("kind"), "3");
    // A cancelled choice goes back to the stored one.
    display->PressKey(win::VK_UP);
    Pump();
    EXPECT_EQ(lookup->Text(), "brass");
    // Cancel drops the unposted choice of "brass" and shows the posted "zinc".
    table->Cancel();
    EXPECT_EQ(lookup->Text(), "zinc");
}

// A right-to-left group mirrors its buttons, unless its field holds numbers, which read left to
// right in any language.
TEST_F(SkinDBTest, RightToLeftGroupMirrorsItsButtonsExceptOverANumber)
{
    table->Open();
    struct Case {
        const char* field;
        vcl::TBiDiMode mode;
        bool mirrored;
    };
    // Mirroring needs both right-to-left mode and a field that does not hold numbers; the numeric
    // qty field stays left to right.
    for (const Case c : { Case { "colour", vcl::bdRightToLeft, true },
             Case { "qty", vcl::bdRightToLeft, false }, Case { "colour", vcl::bdLeftToRight, false } }) {
        auto* group = Make<TsuiDBRadioGroup>(10, 10, 200, 80, c.field);
        group->SetBiDiMode(c.mode);
        rtl::TStringList items;
        items.Add("10");
        items.Add("20");
        group->SetItems(&items);
        EXPECT_EQ(group->UseRightToLeftAlignment(), c.mirrored) << c.field;
        const vcl::TControl* button = group->Buttons(0);
        // Buttons sit 8 pixels from the left edge, or 8 pixels from the right edge of the
        // 200-pixel group when mirrored.
        EXPECT_EQ(button->Left(), c.mirrored ? 200 - 8 - button->Width() : 8) << c.field;
        vcl::Free(group);
    }
}

// ---- the look

TEST_F(SkinDBTest, WinXPFormWithEveryControlBound)
{
    form->SetColor(vcl::TColor(0xDEEBEF));
    form->SetBounds(0, 0, 560, 380);
    {
        // The first record's picture: a small landscape.
        gdi::Surface picture(112, 52);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                // Hills follow a triangle wave of period 40 whose height is halved. At x = 0 the
                // ground starts below row 34, at x = 10 below row 29, and at x = 20 below row 24.
                const bool hill = y > 34 - (x % 40 < 20 ? x % 20 : 20 - x % 20) / 2;
                picture.At(x, y) = hill
                    ? 0xFF3E8E41
                    : 0xFF000000 | uint32_t(0x70 + y * 2) << 8 | 0xE0u | uint32_t(0x90 + y) << 16;
            }
        vcl::SqliteStatement update = db.Db().Prepare("UPDATE items SET picture = ? WHERE rowid = 1");
        // The picture is written as 24-bit BMP bytes into record 1's picture field before the
        // table is opened.
        const std::vector<uint8_t> bytes = gdi::WriteBmp(picture, 24);
        update.Bind(1, vcl::TFieldValue(std::string(bytes.begin(), bytes.end())), true);
        update.Step();
    }
    table->Open();
    vcl::TDataSource* kindSource = OpenKinds();

    Make<TsuiDBNavigator>(10, 8, 250, 25);
    auto* grid = Make<TsuiDBGrid>(10, 40, 330, 150);
    grid->SetVScrollBar(Bar(0, 0, 16, 100));
    grid->SetHScrollBar(Bar(0, 0, 100, 16));
    Make<TsuiDBEdit>(350, 40, 190, 22, "name");
    auto* combo = Make<TsuiDBComboBox>(350, 70, 190, 22, "colour");
    for (const char* c : { "Red", "Green", "R" })
        combo->Items()->Add(c);
    auto* lookupCombo = Make<TsuiDBLookupComboBox>(350, 100, 190, 22, "kind");
    lookupCombo->SetListSource(kindSource);
    lookupCombo->SetKeyField("id");
    lookupCombo->SetListField("label");
    auto* check = Make<TsuiDBCheckBox>(350, 130, 120, 20, "done");
    // The check box takes the form's colour, so its background matches the form in the golden
    // image.
    check->SetParentColor(true);
    check->SetCaption("Done");
    auto* radio = Make<TsuiDBRadioGroup>(350, 155, 190, 70, "colour");
    radio->SetGroupCaption("Colour");
    rtl::TStringList items;
    items.Add("Red");
    items.Add("Green");
    radio->SetItems(&items);
    auto* memo = Make<TsuiDBMemo>(10, 200, 200, 90, "notes");
    auto* memoBar = Bar(0, 0, 16, 100);
    memo->SetVScrollBar(memoBar);
    auto* list = Make<TsuiDBListBox>(220, 200, 120, 90);
    list->SetVScrollBar(Bar(0, 0, 16, 100));
    for (const char* colour :
        { "Blue", "Green", "Orange", "Purple", "R", "Red", "Silver", "White", "Yellow" })
        list->Items()->Add(colour);
    list->SetDataField("colour");
    auto* lookupList = Make<TsuiDBLookupListBox>(350, 235, 190, 55, "kind");
    lookupList->SetListSource(kindSource);
    lookupList->SetKeyField("id");
    lookupList->SetListField("label");
    auto* image = Make<TsuiDBImage>(10, 300, 120, 60, "picture");
    image->SetStretch(true);
    ShowForm();
    // The grid has the focus, so the golden image shows its focused and selected cell colours.
    grid->SetFocus();
    Pump();
    EXPECT_GOLDEN(*Pixels(form->Handle()), "skin/db-controls-winxp");
}

} // namespace
