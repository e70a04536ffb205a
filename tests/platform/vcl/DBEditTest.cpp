// Data-aware edits and memos over a real SQLite table, typed into as a user types.

#include "platform/dbctrls/DBEdit.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DBImage.h"
#include "platform/dbctrls/DBListBox.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBLookupListBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/data/DatabaseError.h"
#include "platform/vcl/Edit.h"
#include "platform/classes/FormStream.h"
#include "platform/dbctrls/NavigateBtn.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/DBControlFixture.h"

namespace {

using namespace vcl;

class DBEditTest : public vcltest::DBControlTest {
protected:
    // Creates a control of type T on the form, keeps the control's own height, and binds it to the
    // fixture's data source and the named field.
    template<class T = TDBEdit> T* Add(const char* field, int top)
    {
        T* c = Create<T>(form);
        c->SetBounds(10, top, 150, c->Height());
        c->SetParent(form);
        c->SetDataSource(source);
        c->SetDataField(field);
        return c;
    }
    // Type and Key feed the fixture's display as user input, then pump messages so the effects are
    // in place before the next check.
    void Type(const std::string& text)
    {
        display->TypeText(text);
        Pump();
    }
    void Key(int vk)
    {
        display->PressKey(vk);
        Pump();
    }
};

TEST_F(DBEditTest, ShowsTheCurrentRecordAndPostsWhatWasTypedOnExit)
{
    TDBEdit* name = Add("name", 10);
    TDBEdit* qty = Add("qty", 40);
    TEdit* other = Create<TEdit>(form);
    other->SetBounds(10, 70, 100, other->Height());
    other->SetParent(form);
    table->Open();
    ShowForm();
    EXPECT_EQ(name->Text(), "bolt");
    EXPECT_EQ(qty->Text(), "10");
    EXPECT_EQ(name->MaxLength(), 20) << "the column's declared length";
    // Moving to the second record updates the bound edits with no pumping in between.
    table->Next();
    EXPECT_EQ(name->Text(), "nut") << "follows the current record";
    // CM_GETDATALINK returns the control's field data link as the message result.
    EXPECT_EQ(reinterpret_cast<TFieldDataLink*>(name->Perform(CM_GETDATALINK)), name->DataLink());

    qty->SetFocus();
    Pump();
    EXPECT_EQ(table->State(), dsBrowse) << "entering alone does not edit";
    // End puts the caret after "20", so typing 5 gives "205". The field keeps 20 until the focus
    // leaves the edit.
    Key(win::VK_END);
    Type("5");
    EXPECT_EQ(table->State(), dsEdit) << "typing puts the data set into editing";
    EXPECT_EQ(qty->Text(), "205");
    EXPECT_EQ(table->FieldByName("qty")->AsInteger(), 20) << "not written before leaving";
    other->SetFocus();
    Pump();
    EXPECT_EQ(table->FieldByName("qty")->AsInteger(), 205) << "leaving writes the field";
    table->Post();
    EXPECT_EQ(Cell("SELECT qty FROM parts WHERE name = 'nut'"), "205");

    // A post while the edit still has the focus asks it for its text first.
    name->SetFocus();
    Pump();
    // "nut" becomes "nuts", and Post is called while the edit still has the focus; rowid 2 in the
    // file then reads "nuts".
    Key(win::VK_END);
    Type("s");
    table->Post();
    EXPECT_EQ(Cell("SELECT name FROM parts WHERE rowid = 2"), "nuts");
}

TEST_F(DBEditTest, EscapeShowsTheFieldAgainAndARefusedValueKeepsTheFocus)
{
    TDBEdit* qty = Add("qty", 40);
    TEdit* other = Create<TEdit>(form);
    other->SetBounds(10, 70, 100, other->Height());
    other->SetParent(form);
    table->Open();
    ShowForm();
    qty->SetFocus();
    Pump();
    Key(win::VK_END);
    // On the first record qty is 10, so End and then 7 give "107".
    Type("7");
    EXPECT_EQ(qty->Text(), "107");
    Key(win::VK_ESCAPE);
    EXPECT_EQ(qty->Text(), "10") << "Escape drops the typing";
    // Cancel ends the editing state that the typing started, before the second half of the test.
    table->Cancel();

    // A text the field cannot take raises on the way out, and the edit keeps the focus and
    // the text, so nothing typed is lost.
    qty->SetFocus();
    Pump();
    Key(win::VK_END);
    Type("x");
    // "10x" is not an integer: moving the focus raises EDatabaseError. After pumping, the edit
    // still has the focus and its text, and the data set is still editing.
    EXPECT_THROW(other->SetFocus(), EDatabaseError);
    Pump();
    EXPECT_TRUE(qty->Focused());
    EXPECT_EQ(qty->Text(), "10x");
    EXPECT_EQ(table->State(), dsEdit);
    // Cancel drops the edit, and the control shows the stored 10 again.
    table->Cancel();
    EXPECT_EQ(qty->Text(), "10");
}

TEST_F(DBEditTest, ReadOnlyLinksAndUnmodifiableDataSetsRefuseTyping)
{
    struct Case {
        const char* what;
        bool controlReadOnly;
        bool fieldReadOnly;
        bool dataSetReadOnly;
    };
    // Each case makes exactly one of the three levels read-only: the control, the field or the
    // data set.
    for (const Case c : { Case { "control", true, false, false }, Case { "field", false, true, false },
             Case { "data set", false, false, true } }) {
        SCOPED_TRACE(c.what);
        // The data set is closed before its ReadOnly is changed and opened again after the new
        // edit is bound.
        table->Close();
        table->SetReadOnly(c.dataSetReadOnly);
        TDBEdit* name = Add("name", 10);
        name->SetReadOnly(c.controlReadOnly);
        table->Open();
        // The field is reached through FieldByName only after Open.
        table->FieldByName("name")->SetReadOnly(c.fieldReadOnly);
        ShowForm();
        name->SetFocus();
        Pump();
        // Both checks show the keys were refused: the text is unchanged and the data set never
        // left browsing.
        Type("zz");
        EXPECT_EQ(name->Text(), "bolt");
        EXPECT_EQ(table->State(), dsBrowse);
        // Freed at the end of each case, so the next case starts with a new edit.
        Free(name);
    }
}

TEST_F(DBEditTest, MemoEditsTheWholeTextOfItsField)
{
    TDBMemo* memo = Add<TDBMemo>("name", 10);
    memo->SetHeight(60);
    TEdit* other = Create<TEdit>(form);
    other->SetBounds(10, 100, 100, other->Height());
    other->SetParent(form);
    table->Open();
    ShowForm();
    EXPECT_EQ(memo->Text(), "bolt");
    memo->SetFocus();
    Pump();
    // After "s" and Escape the text is "bolt" again. The x typed next lands before it, so leaving
    // and posting store "xbolt".
    Key(win::VK_END);
    Type("s");
    Key(win::VK_ESCAPE);
    EXPECT_EQ(memo->Text(), "bolt");
    Type("x");
    other->SetFocus();
    Pump();
    table->Post();
    EXPECT_EQ(Cell("SELECT name FROM parts WHERE rowid = 1"), "xbolt");
    // Lines shows the field of the new current record.
    table->Last();
    EXPECT_EQ(memo->Lines()->Strings(0), "washer");
}

TEST_F(DBEditTest, ListAndComboChoicesAreTheFieldsValue)
{
    TDBListBox* list = Add<TDBListBox>("name", 10);
    list->SetHeight(80);
    for (const char* s : { "bolt", "nut", "screw" })
        list->Items()->Add(s);
    TDBComboBox* combo = Add<TDBComboBox>("name", 100);
    combo->SetStyle(csDropDownList);
    for (const char* s : { "bolt", "nut", "screw" })
        combo->Items()->Add(s);
    TDBComboBox* typed = Add<TDBComboBox>("name", 140);
    TEdit* other = Create<TEdit>(form);
    other->SetBounds(10, 180, 100, other->Height());
    other->SetParent(form);
    table->Open();
    ShowForm();
    // Record 1 is "bolt", item 0 in both lists; the typed combo shows the text itself.
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(typed->Text(), "bolt");
    table->Last();
    EXPECT_EQ(list->ItemIndex(), -1) << "washer is none of the rows";
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(typed->Text(), "washer");
    table->First();

    // Clicking a row edits and writes it on leaving.
    Click(list, 5, list->ItemRect(2).top + 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(table->State(), dsEdit);
    other->SetFocus();
    Pump();
    EXPECT_EQ(table->FieldByName("name")->AsString(), "screw");
    EXPECT_EQ(combo->ItemIndex(), 2) << "the other controls follow the field";
    EXPECT_EQ(typed->Text(), "screw");
    table->Post();
    EXPECT_EQ(Cell("SELECT name FROM parts WHERE rowid = 1"), "screw");

    // A drop-down list chosen by keys; Escape takes the choice back.
    combo->SetFocus();
    Pump();
    // Up moves from "screw" (2) to "nut" (1), and Escape goes back to the field's "screw".
    Key(win::VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 1);
    Key(win::VK_ESCAPE);
    EXPECT_EQ(combo->ItemIndex(), 2);
    table->Cancel();

    // Typed into the edit field of a drop-down combo box.
    typed->SetFocus();
    Pump();
    // The posted value is exactly "rivet".
    Type("rivet");
    other->SetFocus();
    Pump();
    table->Post();
    EXPECT_EQ(Cell("SELECT name FROM parts WHERE rowid = 1"), "rivet");

    // Read-only: a click does not move the choice.
    list->SetReadOnly(true);
    // Next moves to "nut", which is item 1; a click on item 0 leaves the choice there and starts
    // no edit.
    table->Next();
    Click(list, 5, list->ItemRect(0).top + 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(DBEditTest, DataAwareControlsComeFromFormResourcesBoundAndShowing)
{
    // Registers the streamable classes so the resource text below can name them by class.
    RegisterSqliteDataSetClasses();
    RegisterDataSourceClasses();
    RegisterDBEditClasses();
    RegisterDBMemoClasses();
    RegisterDBListBoxClasses();
    RegisterDBComboBoxClasses();
    RegisterDBImageClasses();
    RegisterDBLookupListBoxClasses();
    RegisterDBLookupComboBoxClasses();
    RegisterDBGridClasses();
    EXPECT_STREQ(TEnumNames<TNavigateBtn>::names[nbRefresh], "nbRefresh")
        << "navigator buttons stream by name";
    TForm* f = Create<TForm>(Application());
    // The database path is spliced into both DatabaseName lines, and Active = True opens both data
    // sets while the form is read.
    ReadComponentResText(f,
        "object F: TForm\n"
        "  object Parts: TSqliteDataSet\n"
        "    DatabaseName = '"
            + path
            + "'\n"
              "    TableName = 'parts'\n"
              "    Active = True\n"
              "  end\n"
              "  object Kinds: TSqliteDataSet\n"
              "    DatabaseName = '"
            + path
            + "'\n"
              "    TableName = 'kinds'\n"
              "    Active = True\n"
              "  end\n"
              "  object PartsSource: TDataSource\n"
              "    DataSet = Parts\n"
              "  end\n"
              "  object KindsSource: TDataSource\n"
              "    DataSet = Kinds\n"
              "  end\n"
              "  object NameEdit: TDBEdit\n"
              "    DataField = 'name'\n"
              "    DataSource = PartsSource\n"
              "  end\n"
              "  object NameMemo: TDBMemo\n"
              "    DataField = 'name'\n"
              "    DataSource = PartsSource\n"
              "    ReadOnly = True\n"
              "  end\n"
              "  object NameList: TDBListBox\n"
              "    DataField = 'name'\n"
              "    DataSource = PartsSource\n"
              "  end\n"
              "  object NameCombo: TDBComboBox\n"
              "    DataField = 'name'\n"
              "    DataSource = PartsSource\n"
              "  end\n"
              "  object Picture: TDBImage\n"
              "    DataField = 'picture'\n"
              "    DataSource = PartsSource\n"
              "    Stretch = True\n"
              "  end\n"
              "  object KindList: TDBLookupListBox\n"
              "    DataField = 'kind'\n"
              "    DataSource = PartsSource\n"
              "    KeyField = 'id'\n"
              "    ListField = 'label'\n"
              "    ListSource = KindsSource\n"
              "  end\n"
              "  object KindCombo: TDBLookupComboBox\n"
              "    DataField = 'kind'\n"
              "    DataSource = PartsSource\n"
              "    KeyField = 'id'\n"
              "    ListField = 'label'\n"
              "    ListSource = KindsSource\n"
              "  end\n"
              "  object Grid: TDBGrid\n"
              "    DataSource = PartsSource\n"
              "    Options = [dgTitles, dgColLines, dgRowLines]\n"
              "  end\n"
              "end\n");
    auto* edit = dynamic_cast<TDBEdit*>(f->FindComponent("NameEdit"));
    auto* memo = dynamic_cast<TDBMemo*>(f->FindComponent("NameMemo"));
    auto* kindCombo = dynamic_cast<TDBLookupComboBox*>(f->FindComponent("KindCombo"));
    auto* grid = dynamic_cast<TDBGrid*>(f->FindComponent("Grid"));
    ASSERT_TRUE(edit && memo && kindCombo && grid);
    EXPECT_EQ(edit->Text(), "bolt");
    EXPECT_TRUE(memo->ReadOnly());
    // Part 1 has kind 1, which the lookup shows through KindsSource as "steel".
    EXPECT_EQ(kindCombo->Text(), "steel");
    EXPECT_EQ(grid->FixedCols(), 0) << "no indicator column";
    // dgTitles adds a title row, so the cell checked at (0, 2) holds the second record, "nut".
    EXPECT_EQ(grid->CellText(0, 2), "nut");
    EXPECT_TRUE(dynamic_cast<TDBImage*>(f->FindComponent("Picture"))->Stretch());

    // Freeing a data source leaves its controls unbound, not dangling.
    Free(f->FindComponent("PartsSource"));
    // Freeing PartsSource unbinds each control that used it: the edit goes blank and the grid
    // keeps two rows.
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_EQ(grid->RowCount(), 2);
    Free(f);
}

} // namespace
