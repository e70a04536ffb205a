// End to end on a private X server: a WinXP form showing a table through the skinned data-aware
// controls, browsed, edited, posted and deleted with the navigator by synthetic pointer and keys,
// with the skinned scroll bars following the grid and the memo.

#include "skin/SUIDBCombo.h"
#include "skin/SUIDBFramed.h"
#include "skin/SUIDBGrid.h"
#include "skin/SUIDBNavigator.h"
#include "skin/SUIScrollBar.h"

#include "platform/data/DataSource.h"
#include "platform/data/SqliteDataSet.h"
#include "platform/gdi/PngFile.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "tests/skin/MemoryDatabase.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace skin;

class SkinDBX11Test : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        // When no X server could be started, SetUp returns before creating the form, and TearDown
        // checks the same condition, so both early returns must stay paired.
        StartX({ 640, 480 }, "the form is shown on a private Xvfb server.");
        if (!server_)
            return;
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Records");
        form_->SetColor(vcl::TColor(0xDEEBEF));
        form_->SetBounds(40, 30, 560, 360);

        // Record 2 gets forty CRLF-ended lines so that its memo needs a scroll bar, while record
        // 1's notes fit. The update runs through the database before the data set is opened, so
        // the opened table reads the longer notes.
        std::string notes;
        for (int i = 1; i <= 40; ++i)
            notes += "Line " + std::to_string(i) + " of the second record's notes\r\n";
        vcl::SqliteStatement update = db_.Db().Prepare("UPDATE items SET notes = ? WHERE rowid = 2");
        update.Bind(1, vcl::TFieldValue(notes));
        update.Step();

        table_ = vcl::Create<vcl::TSqliteDataSet>(form_);
        table_->SetDatabaseName(db_.Name());
        table_->SetTableName("items");
        auto* source = vcl::Create<vcl::TDataSource>(form_);
        source->SetDataSet(table_);
        table_->Open();

        // Every control and bar is created after Open, with form_ passed to Create, and each is
        // linked to the same data source.
        nav_ = Make<TsuiDBNavigator>(10, 8, 250, 25);
        nav_->SetDataSource(source);
        grid_ = Make<TsuiDBGrid>(10, 40, 330, 170);
        grid_->SetDataSource(source);
        // Each bar gets only a 16 by 100 size at the form's origin. The test reads its Position,
        // Max and SliderVisible only after SetVScrollBar links it to the grid or memo.
        gridBar_ = Bar(16, 100);
        grid_->SetVScrollBar(gridBar_);
        edit_ = Make<TsuiDBEdit>(350, 40, 190, 22);
        edit_->SetDataSource(source);
        edit_->SetDataField("name");
        combo_ = Make<TsuiDBComboBox>(350, 70, 190, 22);
        combo_->SetDataSource(source);
        combo_->SetDataField("colour");
        for (const char* c : { "Red", "Green", "R" })
            combo_->Items()->Add(c);
        memo_ = Make<TsuiDBMemo>(10, 220, 330, 100);
        memo_->SetDataSource(source);
        memo_->SetDataField("notes");
        memoBar_ = Bar(16, 100);
        memo_->SetVScrollBar(memoBar_);
        form_->Show();
        // Pump lets the shown form and its controls process their pending messages before any test
        // step reads their state.
        Pump();
    }
    void TearDown() override
    {
        if (!server_)
            return;
        // DoneApplication runs before StopX, while the server holding the form's windows is still
        // running.
        vcl::DoneApplication();
        StopX();
    }
    // Parent, WinXP style and bounds are set in this order on a control created with form_ passed
    // to Create.
    template<class T> T* Make(int left, int top, int width, int height)
    {
        auto* c = vcl::Create<T>(form_);
        c->SetParent(form_);
        c->SetUIStyle(WinXP);
        c->SetBounds(left, top, width, height);
        return c;
    }
    TsuiScrollBar* Bar(int width, int height)
    {
        auto* bar = vcl::Create<TsuiScrollBar>(form_);
        bar->SetParent(form_);
        bar->SetUIStyle(WinXP);
        bar->SetBounds(0, 0, width, height);
        return bar;
    }
    // Its steps may take longer than the base gives them.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // The base's result is returned, so a caller can wrap it in EXPECT or ASSERT and see a
        // failure after five seconds.
        return X11AppTest::PumpUntil(done, std::chrono::seconds(5));
    }
    void ClickButton(vcl::TNavigateBtn b)
    {
        // The click lands on the centre of navigator button b, and Pump then delivers the pointer
        // events it caused.
        server_->Click(Centre(nav_->Buttons(b)));
        Pump();
    }

    skintest::MemoryDatabase db_;
    vcl::TForm* form_ = nullptr;
    vcl::TSqliteDataSet* table_ = nullptr;
    TsuiDBNavigator* nav_ = nullptr;
    TsuiDBGrid* grid_ = nullptr;
    TsuiDBEdit* edit_ = nullptr;
    TsuiDBComboBox* combo_ = nullptr;
    TsuiDBMemo* memo_ = nullptr;
    TsuiScrollBar* gridBar_ = nullptr;
    TsuiScrollBar* memoBar_ = nullptr;
};

TEST_F(SkinDBX11Test, ATableIsBrowsedEditedPostedAndDeletedWithTheNavigator)
{
    // Browsing: the grid's bar and the memo's bar follow the record.
    EXPECT_EQ(gridBar_->Position(), 1);
    EXPECT_FALSE(memoBar_->SliderVisible()) << "the first record's notes fit";
    ClickButton(vcl::nbNext);
    EXPECT_TRUE(PumpUntil([&] { return table_->RecNo() == 2; }));
    EXPECT_EQ(edit_->Text(), "item 2");
    EXPECT_EQ(gridBar_->Position(), 2);
    EXPECT_TRUE(memoBar_->SliderVisible()) << "forty lines of notes";
    // With forty lines of notes the memo's range goes past 20.
    EXPECT_GT(memoBar_->Max(), 20);
    ClickButton(vcl::nbLast);
    EXPECT_TRUE(PumpUntil([&] { return table_->RecNo() == 20; }));
    EXPECT_EQ(gridBar_->Position(), 20);
    // On record 20, the last one, the navigator disables its Next button.
    EXPECT_FALSE(nav_->Buttons(vcl::nbNext)->Enabled());

    // A browsed combo shows the white of an enabled one on the screen, not a disabled grey.
    {
        win::RECT r;
        win::GetWindowRect(combo_->Handle(), &r);
        const auto shot = server_->Screenshot(r);
        // The sample is taken 120 pixels in from the combo's left edge, at half its height. The
        // mask keeps only the low 24 colour bits before comparing with white.
        EXPECT_EQ(gdi::ColorFromPixel(shot->At(120, shot->Height() / 2)) & 0xFFFFFF, 0xFFFFFFu);
    }

    // Dragging the grid's bar to the top goes to the first record.
    const win::POINT thumb = gridBar_->ClientToScreen({ gridBar_->Width() / 2, gridBar_->Height() - 30 });
    server_->MoveTo(thumb);
    server_->ButtonDown(1);
    Pump();
    // The drag ends 2 pixels below the bar's top. It is pumped while the button is still down, so
    // the move is seen as a drag.
    server_->MoveTo({ thumb.x, gridBar_->ClientToScreen({ 0, 0 }).y + 2 });
    Pump();
    server_->ButtonUp(1);
    EXPECT_TRUE(PumpUntil([&] { return table_->RecNo() == 1; })) << table_->RecNo();

    // Editing: Edit, type into the edit field, Post.
    ClickButton(vcl::nbNext);
    ClickButton(vcl::nbNext);
    ASSERT_TRUE(PumpUntil([&] { return table_->RecNo() == 3; }));
    ClickButton(vcl::nbEdit);
    EXPECT_EQ(table_->State(), vcl::dsEdit);
    // Clicking near the edit's right end gives it focus. End then moves the caret past "item 3",
    // so x and y are appended to give "item 3xy".
    server_->Click(edit_->ClientToScreen({ edit_->Width() - 8, 8 }));
    Pump();
    server_->PressKey("End");
    for (const char* key : { "x", "y" })
        server_->PressKey(key);
    Pump();
    EXPECT_TRUE(PumpUntil([&] { return edit_->Text() == "item 3xy"; })) << edit_->Text();
    ClickButton(vcl::nbPost);
    EXPECT_TRUE(PumpUntil([&] { return table_->State() == vcl::dsBrowse; }));
    EXPECT_EQ(table_->FieldByName("name")->Text(), "item 3xy");
    // The grid's cell for field 0 in record 3's row must show the posted value.
    EXPECT_EQ(grid_->CellText(grid_->FieldColumn(0), grid_->RecordRow(3)), "item 3xy");

    // Deleting: the confirmation is answered with Enter on the real dialog.
    auto* answer = vcl::Create<vcl::TTimer>(form_);
    answer->SetInterval(300);
    answer->SetOnTimer([&](rtl::TObject*) {
        const win::HWND active = win::GetActiveWindow();
        if (active && active != form_->Handle()) {
            answer->SetEnabled(false);
            server_->PressKey("Return");
        }
    });
    ClickButton(vcl::nbDelete);
    // Deleting record 3 of 20 leaves 19 records. The current record becomes "item 4" at position
    // 3, so the bar's Max is 19 and its Position is 3.
    EXPECT_TRUE(PumpUntil([&] { return table_->RecordCount() == 19; }));
    EXPECT_EQ(table_->FieldByName("name")->Text(), "item 4");
    EXPECT_EQ(gridBar_->Max(), 19);
    EXPECT_EQ(gridBar_->Position(), 3);
    // A PNG of the form is written only when TAV_SCREENSHOT_DIR is set.
    if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR")) {
        win::RECT r;
        win::GetWindowRect(form_->Handle(), &r);
        gdi::WritePng(*server_->Screenshot(r), std::string(dir) + "/x11-db-controls.png");
    }
}

} // namespace
