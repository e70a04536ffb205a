// Lookup list and combo boxes: a parts table whose kind column is chosen from a kinds table.

#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBLookupListBox.h"
#include "platform/data/DatabaseError.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "tests/platform/vcl/DBControlFixture.h"

namespace {

using namespace vcl;

class DBLookupTest : public vcltest::DBControlTest {
protected:
    void SetUp() override
    {
        // A second data set reads the kinds table from the same file through its own source. Both
        // data sets are opened before any control binds, so the lists fill at once.
        DBControlTest::SetUp();
        kinds = Create<TSqliteDataSet>(form);
        kinds->SetDatabaseName(path);
        kinds->SetTableName("kinds");
        kindSource = Create<TDataSource>(form);
        kindSource->SetDataSet(kinds);
        table->Open();
        kinds->Open();
    }
    // The list side is bound first (source, key field id, list fields label then id) and the data
    // field kind last. The first list field is the one displayed.
    template<class T> T* Add(int top, int height)
    {
        T* c = Create<T>(form);
        c->SetBounds(10, top, 150, height);
        c->SetParent(form);
        c->SetListSource(kindSource);
        c->SetKeyField("id");
        c->SetListField("label;id");
        c->SetDataSource(source);
        c->SetDataField("kind");
        return c;
    }
    // With alt set, VK_MENU is held down around the key, which is how Alt+Down is sent to drop a
    // combo's list.
    void Key(int vk, bool alt = false)
    {
        if (alt)
            display->KeyDown(win::VK_MENU);
        display->PressKey(vk);
        if (alt)
            display->KeyUp(win::VK_MENU);
        Pump();
    }

    TSqliteDataSet* kinds = nullptr;
    TDataSource* kindSource = nullptr;
};

TEST_F(DBLookupTest, ListBoxShowsTheLookupRowsAndAClickWritesTheKey)
{
    auto* list = Add<TDBLookupListBox>(10, 80);
    ShowForm();
    ASSERT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(list->Rows()[1].text, "brass") << "the first list field is shown";
    // Record 1's kind matches the first lookup row, so KeyIndex is 0.
    EXPECT_EQ(list->KeyIndex(), 0);
    EXPECT_EQ(list->Text(), "steel");
    table->Next();
    EXPECT_EQ(list->Text(), "brass") << "follows the record's key";

    // A y of two item heights plus 2 falls in the third row, whose key is 3. The click writes that
    // key into the field straight away and starts the edit.
    Click(list, 5, list->ItemHeight() * 2 + 2);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("kind")->AsInteger(), 3) << "the key goes into the field at once";
    EXPECT_EQ(list->Text(), "zinc");
    Key(win::VK_UP);
    EXPECT_EQ(table->FieldByName("kind")->AsInteger(), 2);
    // End moves to the last row, key 3, and the Post writes it to rowid 2, the record reached by
    // Next above.
    Key(win::VK_END);
    table->Post();
    EXPECT_EQ(Cell("SELECT kind FROM parts WHERE rowid = 2"), "3");

    // A key the lookup table lacks chooses nothing; read-only refuses clicks.
    table->Edit();
    table->FieldByName("kind")->SetAsInteger(9);
    // Key 9 has no row in kinds, so the list selects nothing.
    EXPECT_EQ(list->KeyIndex(), -1);
    table->Cancel();
    list->SetReadOnly(true);
    // The click at y = 2 would hit the first row, but read-only leaves both the record and the
    // shown text unchanged.
    Click(list, 5, 2);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(list->Text(), "zinc");

    // The lookup table's own changes show.
    kinds->First();
    // Posting a new label through the kinds data set refreshes the list's rows from its link.
    kinds->Edit();
    kinds->FieldByName("label")->SetAsString("iron");
    kinds->Post();
    EXPECT_EQ(list->Rows()[0].text, "iron");
}

TEST_F(DBLookupTest, ComboBoxShowsTheDisplayValueAndChoosesFromItsList)
{
    auto* combo = Add<TDBLookupComboBox>(10, 21);
    ShowForm();
    EXPECT_EQ(combo->Text(), "steel");
    combo->SetFocus();
    Pump();
    // With the list closed, Down moves to the next lookup row and writes its key 2 into the field.
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->Text(), "brass") << "Down chooses the next row";
    EXPECT_EQ(table->FieldByName("kind")->AsInteger(), 2);
    // Cancel puts the field back to its key, and the text follows.
    table->Cancel();
    EXPECT_EQ(combo->Text(), "steel");

    // Dropped down by the keyboard: arrows move in the list, Escape closes choosing nothing.
    Key(win::VK_DOWN, true);
    ASSERT_TRUE(combo->ListVisible());
    TDBLookupListBox* list = combo->List();
    EXPECT_TRUE(win::IsWindowVisible(list->Handle()));
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    EXPECT_EQ(list->Text(), "zinc");
    EXPECT_EQ(combo->Text(), "steel") << "nothing chosen while the list is open";
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), "steel");
    EXPECT_EQ(table->State(), dsBrowse);

    // Dropped down by a click, chosen by a click in the list.
    Click(combo, combo->ButtonRect().left + 3, 5);
    ASSERT_TRUE(combo->ListVisible());
    list = combo->List();
    // The list is its own window, so the point in its second row is converted to screen
    // coordinates for the display.
    const win::POINT p = list->ClientToScreen({ 5, list->ItemHeight() + 2 });
    display->Click(p);
    Pump();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), "brass");
    table->Post();
    EXPECT_EQ(Cell("SELECT kind FROM parts WHERE rowid = 1"), "2");

    // A click elsewhere closes the list.
    Click(combo, 5, 5);
    ASSERT_TRUE(combo->ListVisible());
    Click(form, 300, 250);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), "brass");
}

TEST_F(DBLookupTest, AMissingLookupFieldIsNamed)
{
    // The list has no parent window; the name is set so the error message carries it.
    auto* list = Create<TDBLookupListBox>(form);
    list->SetName("kindList");
    list->SetListSource(kindSource);
    list->SetKeyField("id");
    EXPECT_THROW(
        try { list->SetListField("colour"); } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "kindList: Field 'colour' not found");
            throw;
        },
        EDatabaseError);
    // The failed SetListField leaves no rows behind.
    EXPECT_TRUE(list->Rows().empty());
    list->SetListField("label");
    EXPECT_EQ(list->Rows().size(), 3u) << "filled before it has a parent window";
    // With no data field bound, setting the key value directly picks the row with key 3.
    list->SetKeyValue(TFieldValue(int64_t(3)));
    EXPECT_EQ(list->Text(), "zinc") << "without a bound field the key value is the choice";
    RegisterDBLookupListBoxClasses();
    RegisterDBLookupComboBoxClasses();
    EXPECT_NE(GetClass("TDBLookupListBox"), nullptr);
    EXPECT_NE(GetClass("TDBLookupComboBox"), nullptr);
}

} // namespace
