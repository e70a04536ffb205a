// The data-access classes over a real SQLite file: a data set seen through a data source by
// data links, as the data-aware controls see it.
#include "platform/data/DataSource.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SqliteDataSet.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/rtl/Locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A private directory for the test's database, removed afterwards.
class TempDir {
public:
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer and creates the directory,
    // so pattern holds the real path afterwards. A null return is turned into an exception.
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-dataset-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // remove_all deletes the directory together with every database file a test created in it.
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Records every notification a link receives, in order.
class TRecordingLink : public TDataLink {
public:
    // One entry per notification, in the order received; tests clear it to look at one stretch at
    // a time.
    std::vector<std::string> log;

protected:
    // Active() is read inside the handler, so the entry records the new state.
    void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { log.push_back(Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { log.push_back("changed"); }
    void DataSetScrolled(int distance) override { log.push_back("scrolled " + std::to_string(distance)); }
    void RecordChanged(TField* field) override
    {
        // A null field means the whole record changed, logged as "*".
        log.push_back("record " + (field ? field->FieldName() : std::string("*")));
    }
    void UpdateData() override { log.push_back("update"); }
    void LayoutChanged() override { log.push_back("layout"); }
};

// What a data-aware edit does with its link: shows the field's text, writes it back when asked.
struct FakeEdit {
    TFieldDataLink link;
    std::string text;
    int editingChanges = 0;

    FakeEdit()
    {
        link.OnDataChange = [this](TObject*) { text = link.Field() ? link.Field()->DisplayText() : ""; };
        // The text goes back through SetText, so the field's own conversion and checks apply; an
        // integer field refuses "lots" this way.
        link.OnUpdateData = [this](TObject*) { link.Field()->SetText(text); };
        link.OnEditingChange = [this](TObject*) { ++editingChanges; };
    }
    // Typing: the link asks for editing first; the keystroke counts only when it got it.
    bool Type(const std::string& newText)
    {
        // When the link refuses to edit (read-only data set, field or link, or AutoEdit off) the
        // text is left as it was and false is returned.
        if (!link.Edit())
            return false;
        text = newText;
        // Marking the link modified is what makes the data set ask it for its data when the record
        // is posted.
        link.Modified();
        return true;
    }
};

class DataSetTest : public ::testing::Test {
protected:
    // Texts here are written with a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    // The database object is local, so its connection is gone before the data set opens the file.
    // The recorder is attached before Open so that the first entry it logs is "active".
    void SetUp() override
    {
        path = dir.File("parts.db");
        SqliteDatabase db(path, SqliteDatabase::Mode::Create);
        // NOT NULL on name and the CHECK on qty are the constraints the failed-post tests rely on.
        db.Exec("CREATE TABLE parts (name VARCHAR(20) NOT NULL, qty INTEGER CHECK (qty >= 0), "
                "price REAL, active BOOLEAN, notes TEXT, picture BLOB);"
                "INSERT INTO parts VALUES ('bolt', 10, 0.25, 1, NULL, NULL);"
                "INSERT INTO parts VALUES ('nut', 20, 0.1, 0, 'zinc', x'0001');"
                "INSERT INTO parts VALUES ('washer', 30, 0.05, NULL, NULL, NULL);"
                "CREATE TABLE empty (a TEXT)");
        table = MakeOwned<TSqliteDataSet>(nullptr);
        table->SetDatabaseName(path);
        table->SetTableName("parts");
        source = MakeOwned<TDataSource>(nullptr);
        // The source is given the data set before the recorder attaches, so the link is attached
        // to a source that already has its data set.
        source->SetDataSet(table.get());
        recorder.SetDataSource(source.get());
    }

    // What another program reading the file sees.
    std::vector<std::string> Column(const std::string& sql)
    {
        // A separate read-only connection, so the values come from the file and not from the data
        // set's buffer.
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement select = db.Prepare(sql);
        std::vector<std::string> values;
        while (select.Step()) {
            // The first column of each row is turned into text: NULL as "NULL", integers in
            // decimal, anything else that is not a string through std::to_string on the double.
            const TFieldValue v = select.ColumnValue(0);
            if (IsNullValue(v))
                values.push_back("NULL");
            else if (auto* i = std::get_if<int64_t>(&v))
                values.push_back(std::to_string(*i));
            else if (auto* s = std::get_if<std::string>(&v))
                values.push_back(*s);
            else
                values.push_back(std::to_string(std::get<double>(v)));
        }
        return values;
    }

    // Members are destroyed in reverse order, so the recorder, source and data set go before dir
    // deletes the file.
    TempDir dir;
    std::string path;
    TOwned<TSqliteDataSet> table;
    TOwned<TDataSource> source;
    TRecordingLink recorder;
};

TEST_F(DataSetTest, OpensWithFieldsTypedFromTheDeclaredColumns)
{
    table->Open();
    ASSERT_EQ(table->State(), dsBrowse);
    ASSERT_EQ(table->FieldCount(), 6);
    EXPECT_EQ(table->Fields(0)->DataType(), ftString);
    // The size 20 comes from the VARCHAR(20) declaration.
    EXPECT_EQ(table->Fields(0)->Size(), 20);
    // Field lookup by name ignores case.
    EXPECT_EQ(table->FieldByName("QTY")->DataType(), ftInteger);
    EXPECT_EQ(table->FieldByName("price")->DataType(), ftFloat);
    EXPECT_EQ(table->FieldByName("active")->DataType(), ftBoolean);
    EXPECT_EQ(table->FieldByName("picture")->DataType(), ftBlob);
    // FindField returns null for an unknown name, while FieldByName throws.
    EXPECT_EQ(table->FindField("nothing"), nullptr);
    EXPECT_THROW(
        try { table->FieldByName("nothing"); } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Field 'nothing' not found");
            throw;
        },
        EDatabaseError);

    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(table->RecNo(), 1);
    EXPECT_TRUE(table->CanModify());
    EXPECT_EQ(table->FieldByName("name")->AsString(), "bolt");
    EXPECT_EQ(table->FieldByName("qty")->AsInteger(), 10);
    EXPECT_DOUBLE_EQ(table->FieldByName("price")->AsFloat(), 0.25);
    EXPECT_TRUE(table->FieldByName("active")->AsBoolean());
    EXPECT_EQ(table->FieldByName("active")->DisplayText(), "True");
    EXPECT_TRUE(table->FieldByName("notes")->IsNull());
    // A null blob displays in lower case, while record 2's two-byte blob displays in upper case.
    EXPECT_EQ(table->FieldByName("picture")->DisplayText(), "(blob)");
    table->Next();
    EXPECT_EQ(table->FieldByName("picture")->DisplayText(), "(BLOB)");
    // The length constructor keeps the leading NUL byte, which a plain C string would cut off.
    EXPECT_EQ(table->FieldByName("picture")->AsString(), std::string("\0\1", 2));
    table->Next();
    EXPECT_TRUE(table->FieldByName("active")->IsNull());
    // A null boolean reads as false.
    EXPECT_FALSE(table->FieldByName("active")->AsBoolean());

    EXPECT_EQ(recorder.log.front(), "active");
    table->Close();
    // Closing drops the field list.
    EXPECT_EQ(table->FieldCount(), 0);
    EXPECT_FALSE(recorder.Active());
    EXPECT_EQ(recorder.log.back(), "inactive");
}

TEST_F(DataSetTest, NavigationStopsAtBothEndsWithBofAndEof)
{
    table->Open();
    struct Step {
        const char* move;
        int recNo;
        bool bof;
        bool eof;
    };
    // Bof/Eof say that a move hit an end, not merely that the cursor stands on the end record.
    const Step steps[] = {
        { "open", 1, true, false },
        { "next", 2, false, false },
        { "next", 3, false, false },
        { "next", 3, false, true },
        { "prior", 2, false, false },
        { "first", 1, true, false },
        { "prior", 1, true, false },
        { "last", 3, false, true },
        { "by -5", 1, true, false },
        { "by 2", 3, false, false },
        { "recno 2", 2, false, false },
        { "recno 99", 3, false, false },
    };
    // Each step applies one move and then checks RecNo, Bof and Eof. For example, "by -5" from
    // record 3 moves only 2 records and returns -2, which sets Bof; "by 2" from record 1 reaches
    // record 3 without setting Eof.
    for (const Step& step : steps) {
        const std::string move = step.move;
        if (move == "next")
            table->Next();
        else if (move == "prior")
            table->Prior();
        else if (move == "first")
            table->First();
        else if (move == "last")
            table->Last();
        else if (move == "by -5")
            EXPECT_EQ(table->MoveBy(-5), -2);
        else if (move == "by 2")
            EXPECT_EQ(table->MoveBy(2), 2);
        else if (move == "recno 2")
            table->SetRecNo(2);
        else if (move == "recno 99")
            table->SetRecNo(99);
        EXPECT_EQ(table->RecNo(), step.recNo) << move;
        EXPECT_EQ(table->Bof(), step.bof) << move;
        EXPECT_EQ(table->Eof(), step.eof) << move;
    }

    // A record inserted at the top moves to the end when the records are read again in rowid
    // order; the last record before that is no longer the last, and the next move reaches it.
    table->First();
    // The posted record gets the highest rowid in the file but stays where it was inserted until
    // Refresh reads the rows again.
    table->Insert();
    table->FieldByName("name")->SetAsString("pin");
    table->Post();
    table->Last();
    ASSERT_TRUE(table->Eof());
    ASSERT_EQ(table->FieldByName("name")->AsString(), "washer");
    table->Refresh();
    EXPECT_EQ(table->FieldByName("name")->AsString(), "washer");
    EXPECT_FALSE(table->Eof());
    table->Next();
    EXPECT_EQ(table->FieldByName("name")->AsString(), "pin");
}

TEST_F(DataSetTest, AnEmptyTableIsAtBothEndsAndEditInserts)
{
    table->SetTableName("empty");
    table->Open();
    EXPECT_TRUE(table->Bof());
    EXPECT_TRUE(table->Eof());
    EXPECT_TRUE(table->IsEmpty());
    // An empty table has no current record, so RecNo is -1 and MoveBy moves 0.
    EXPECT_EQ(table->RecNo(), -1);
    EXPECT_EQ(table->MoveBy(1), 0);
    EXPECT_THROW(table->Delete(), EDatabaseError);
    // Edit on an empty table goes into dsInsert, so the Post adds the table's first row.
    table->Edit();
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName("a")->SetAsString("first");
    table->Post();
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(Column("SELECT a FROM empty"), std::vector<std::string> { "first" });
}

TEST_F(DataSetTest, NotificationsReachTheLinks)
{
    table->Open();
    recorder.log.clear();
    table->Next();
    table->Last();
    table->Edit();
    table->FieldByName("qty")->SetAsInteger(5);
    table->Post();
    // Next is heard as a one-record scroll and Last as a full change. Edit brings editing and a
    // whole-record change, the field write names qty, and Post asks for data before going back to
    // browsing.
    const std::vector<std::string> expected { "scrolled 1", "changed", "editing", "record *", "record qty",
        "update", "browsing", "changed" };
    EXPECT_EQ(recorder.log, expected);

    // While controls are disabled the links hear nothing; enabling tells them once.
    recorder.log.clear();
    table->DisableControls();
    table->First();
    table->Next();
    // The calls nest: the inner EnableControls only undoes the second DisableControls, so nothing
    // is heard until the outer one.
    table->DisableControls();
    table->EnableControls();
    EXPECT_TRUE(recorder.log.empty());
    table->EnableControls();
    EXPECT_EQ(recorder.log, std::vector<std::string> { "changed" });

    int dataChanges = 0;
    int stateChanges = 0;
    source->SetOnDataChange([&](TObject*, TField*) { ++dataChanges; });
    source->SetOnStateChange([&](TObject*) { ++stateChanges; });
    // Disabling the source makes its links inactive and fires a state change; enabling again fires
    // the second state change and one data change.
    source->SetEnabled(false);
    EXPECT_FALSE(recorder.Active());
    table->Next(); // not heard through a disabled source
    EXPECT_EQ(dataChanges, 0);
    source->SetEnabled(true);
    EXPECT_TRUE(recorder.Active());
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(dataChanges, 1);
}

TEST_F(DataSetTest, EditAndPostThroughAFieldLinkWritesTheFile)
{
    table->Open();
    FakeEdit edit;
    edit.link.SetDataSource(source.get());
    edit.link.SetFieldName("name");
    EXPECT_EQ(edit.text, "bolt");
    EXPECT_TRUE(edit.link.CanModify());
    EXPECT_FALSE(edit.link.Editing());

    // A value that would break string-built SQL goes through as it stands.
    const std::string tricky = "O'Brien\"); DROP TABLE parts; --";
    ASSERT_TRUE(edit.Type(tricky));
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_TRUE(edit.link.Editing());
    // Entering edit counts one editing change, and the Post below counts the second.
    EXPECT_EQ(edit.editingChanges, 1);
    table->Post();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_FALSE(edit.link.Editing());
    EXPECT_EQ(edit.editingChanges, 2);
    EXPECT_EQ(table->FieldByName("name")->AsString(), tricky);
    EXPECT_EQ(Column("SELECT name FROM parts ORDER BY rowid"),
        (std::vector<std::string> { tricky, "nut", "washer" }));

    // Moving on posts the edit in progress.
    table->Next();
    ASSERT_TRUE(edit.Type("hex nut"));
    // Moving on posts through the link's update handler, and the control then shows the next
    // record.
    table->Next();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(Column("SELECT name FROM parts WHERE rowid = 2"), std::vector<std::string> { "hex nut" });
    EXPECT_EQ(edit.text, "washer");

    // The other types through their texts.
    FakeEdit qty;
    qty.link.SetDataSource(source.get());
    qty.link.SetFieldName("qty");
    FakeEdit price;
    price.link.SetDataSource(source.get());
    price.link.SetFieldName("price");
    FakeEdit active;
    active.link.SetDataSource(source.get());
    active.link.SetFieldName("active");
    // Three links type into record 3; the single Post collects each one's text.
    ASSERT_TRUE(qty.Type("33"));
    ASSERT_TRUE(price.Type("1.5"));
    ASSERT_TRUE(active.Type("true"));
    table->Post();
    EXPECT_EQ(Column("SELECT qty || '/' || price || '/' || active FROM parts WHERE rowid = 3"),
        std::vector<std::string> { "33/1.5/1" });
    EXPECT_EQ(active.text, "True");
}

TEST_F(DataSetTest, CancelAndResetDropTheChange)
{
    table->Open();
    FakeEdit edit;
    edit.link.SetDataSource(source.get());
    edit.link.SetFieldName("qty");
    ASSERT_TRUE(edit.Type("99"));
    // Reset leaves the record in edit but takes back the control's text and its modified flag.
    edit.link.Reset(); // Escape in the control: the field's value again
    EXPECT_EQ(edit.text, "10");
    EXPECT_FALSE(edit.link.IsModified());
    ASSERT_TRUE(edit.Type("98"));
    table->Cancel();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(edit.text, "10");
    EXPECT_EQ(Column("SELECT qty FROM parts WHERE rowid = 1"), std::vector<std::string> { "10" });

    // An edit with nothing modified is cancelled, not posted, when the cursor moves.
    table->Edit();
    table->Next();
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(DataSetTest, AFailedPostKeepsTheRecordInEditing)
{
    table->Open();
    FakeEdit qty;
    qty.link.SetDataSource(source.get());
    qty.link.SetFieldName("qty");
    FakeEdit name;
    name.link.SetDataSource(source.get());
    name.link.SetFieldName("name");

    // The database refuses the value: SQLite's message, and everything typed is still there.
    ASSERT_TRUE(name.Type("anchor"));
    ASSERT_TRUE(qty.Type("-1"));
    try {
        table->Post();
        FAIL() << "the CHECK constraint did not fail the post";
    } catch (const ESqliteError& e) {
        EXPECT_NE(e.Message().find("CHECK constraint failed"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_TRUE(qty.link.Editing());
    EXPECT_EQ(table->FieldByName("name")->AsString(), "anchor");
    EXPECT_EQ(table->FieldByName("qty")->AsInteger(), -1);
    // The file still holds the original row, so nothing reached it.
    EXPECT_EQ(Column("SELECT name || qty FROM parts WHERE rowid = 1"), std::vector<std::string> { "bolt10" });
    // Navigation cannot leave the record behind either.
    EXPECT_THROW(table->Next(), ESqliteError);
    EXPECT_EQ(table->State(), dsEdit);

    // The field refuses the control's text: the control stays modified, so it is asked again.
    ASSERT_TRUE(qty.Type("lots"));
    try {
        table->Post();
        FAIL() << "an integer field took 'lots'";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "'lots' is not a valid integer value for field 'qty'");
    }
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_TRUE(qty.link.IsModified());
    EXPECT_EQ(qty.text, "lots");

    // The earlier "anchor" is still in the record buffer, so this Post writes both fields.
    ASSERT_TRUE(qty.Type("7"));
    table->Post();
    EXPECT_EQ(
        Column("SELECT name || qty FROM parts WHERE rowid = 1"), std::vector<std::string> { "anchor7" });

    // A NOT NULL column left empty by an insert.
    table->Append();
    table->FieldByName("qty")->SetAsInteger(1);
    EXPECT_THROW(table->Post(), ESqliteError);
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("qty")->AsInteger(), 1);
    table->FieldByName("name")->SetAsString("rivet");
    table->Post();
    EXPECT_EQ(table->RecordCount(), 4);
    // The appended record sits at the end, as record 4.
    EXPECT_EQ(table->RecNo(), 4);
}

TEST_F(DataSetTest, ARecordDeletedByAnotherProgramIsNotSilentlyLost)
{
    table->Open();
    table->Edit();
    table->FieldByName("qty")->SetAsInteger(11);
    {
        // The second connection is closed at the end of the block, before the Post.
        SqliteDatabase other(path, SqliteDatabase::Mode::ReadWrite);
        other.Exec("DELETE FROM parts WHERE rowid = 1");
    }
    try {
        table->Post();
        FAIL() << "posted over a deleted row";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Record not found or changed by another user");
    }
    EXPECT_EQ(table->State(), dsEdit);
    table->Cancel();
    // After Refresh only two rows remain and the cursor is on "nut".
    table->Refresh();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(table->FieldByName("name")->AsString(), "nut");
}

TEST_F(DataSetTest, InsertAppendAndDeleteKeepTheCursorInPlace)
{
    table->Open();
    table->Next(); // on "nut"
    table->Insert();
    // While inserting, the new record has no record number.
    EXPECT_EQ(table->RecNo(), -1);
    EXPECT_TRUE(table->FieldByName("name")->IsNull());
    table->FieldByName("name")->SetAsString("screw");
    table->Post();
    // The posted insert keeps the position it was inserted at, 2, and "nut" follows it.
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(table->FieldByName("name")->AsString(), "screw");
    EXPECT_EQ(table->RecordCount(), 4);

    table->Append();
    // Cancelling an Append writes nothing and returns the cursor to the record it left.
    table->Cancel(); // nothing written, back where it was
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(table->RecordCount(), 4);

    table->Delete();
    // Deleting record 2 leaves the cursor at 2, now on "nut"; deleting the last record steps back
    // to the new last one.
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(table->FieldByName("name")->AsString(), "nut");
    table->Last();
    table->Delete();
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(Column("SELECT name FROM parts ORDER BY rowid"), (std::vector<std::string> { "bolt", "nut" }));

    // Refresh reads the file again and stays on the same row.
    {
        SqliteDatabase other(path, SqliteDatabase::Mode::ReadWrite);
        // A row added and a row changed by another connection become visible only after Refresh.
        other.Exec("INSERT INTO parts (name) VALUES ('pin'); UPDATE parts SET qty = 21 WHERE name = 'nut'");
    }
    table->Refresh();
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(table->FieldByName("qty")->AsInteger(), 21);
}

TEST_F(DataSetTest, WhatCannotBeModifiedIsNeitherEditedNorWritten)
{
    // A query shows rows but cannot be modified; a link asking to edit just does not get it.
    table->SetTableName("");
    // The table name is cleared so the SQL text is the source of the rows.
    table->SetSQL("SELECT name, qty * 2 AS twice FROM parts ORDER BY name DESC");
    table->Open();
    EXPECT_FALSE(table->CanModify());
    EXPECT_EQ(table->FieldByName("twice")->DataType(), ftInteger);
    // Ordered by name descending, the first row is "washer", whose qty 30 doubles to 60.
    EXPECT_EQ(table->FieldByName("twice")->AsInteger(), 60);
    FakeEdit edit;
    edit.link.SetDataSource(source.get());
    edit.link.SetFieldName("name");
    EXPECT_FALSE(edit.link.CanModify());
    EXPECT_FALSE(edit.Type("x"));
    EXPECT_EQ(edit.text, "washer");
    try {
        table->Edit();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Cannot modify a read-only dataset");
    }
    EXPECT_THROW(table->FieldByName("name")->SetAsString("x"), EDatabaseError);
    // SQL cannot be changed while the data set is open.
    EXPECT_THROW(table->SetSQL("SELECT 1"), EDatabaseError);
    table->Close();

    // A read-only field, a read-only link and a data source without AutoEdit.
    table->SetSQL("");
    table->SetTableName("parts");
    table->Open();
    edit.link.SetFieldName("qty");
    // Each of the three blocks refuses the link's edit in turn: a read-only field, a read-only
    // link, and a source without AutoEdit.
    table->FieldByName("qty")->SetReadOnly(true);
    EXPECT_FALSE(edit.Type("1"));
    EXPECT_EQ(table->State(), dsBrowse);
    table->FieldByName("qty")->SetReadOnly(false);
    edit.link.SetReadOnly(true);
    EXPECT_FALSE(edit.Type("1"));
    edit.link.SetReadOnly(false);
    source->SetAutoEdit(false);
    EXPECT_FALSE(edit.Type("1"));
    EXPECT_EQ(table->State(), dsBrowse);
    table->Edit();
    EXPECT_TRUE(edit.link.Editing()); // editing started by the program still reaches the link
    // NaN is refused by the float setter.
    EXPECT_THROW(table->FieldByName("qty")->SetAsFloat(std::nan("")), EDatabaseError);
}

TEST_F(DataSetTest, OpeningFailuresLeaveTheDataSetClosed)
{
    struct Case {
        const char* database;
        const char* table;
        const char* message;
    };
    const std::string missing = dir.File("missing.db");
    // Each case sets both properties before Open; the expected message only has to appear
    // somewhere in the error text.
    const Case cases[] = {
        { "", "parts", "Missing DatabaseName property" },
        { path.c_str(), "", "Missing TableName or SQL property" },
        { path.c_str(), "nowhere", "no such table: nowhere" },
        { missing.c_str(), "parts", "unable to open database file" },
    };
    for (const Case& c : cases) {
        table->SetDatabaseName(c.database);
        table->SetTableName(c.table);
        try {
            table->Open();
            ADD_FAILURE() << c.message;
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_FALSE(table->Active());
        EXPECT_EQ(table->FieldCount(), 0);
        EXPECT_FALSE(recorder.Active());
    }
    // Opening a database file that does not exist does not create it.
    EXPECT_FALSE(std::filesystem::exists(missing)); // not created by the attempt

    // A link to a field the data set does not have names its control.
    table->SetDatabaseName(path);
    table->SetTableName("parts");
    table->Open();
    TComponent control(nullptr);
    control.SetName("EditQty");
    TFieldDataLink link;
    // The control's name is put in front of the link's error message.
    link.SetControl(&control);
    link.SetDataSource(source.get());
    try {
        link.SetFieldName("quantity");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "EditQty: Field 'quantity' not found");
    }
    // A failed SetFieldName leaves the link without a field.
    EXPECT_EQ(link.Field(), nullptr);
}

TEST_F(DataSetTest, LinksOutliveTheirSourceAndTheirDataSet)
{
    table->Open();
    FakeEdit edit;
    edit.link.SetDataSource(source.get());
    edit.link.SetFieldName("name");
    EXPECT_THROW(
        {
            edit.link.SetDataSourceFixed(true);
            edit.link.SetDataSource(nullptr);
        },
        EDatabaseError);
    edit.link.SetDataSourceFixed(false);

    // A control freed by another control's notification is not called afterwards.
    auto doomed = std::make_unique<FakeEdit>();
    doomed->link.SetDataSource(source.get());
    doomed->link.SetFieldName("qty");
    TRecordingLink killer;
    killer.SetDataSource(source.get()); // notified before the links attached earlier
    int changes = 0;
    edit.link.OnDataChange = [&](TObject*) { ++changes; };
    // This handler destroys its own FakeEdit, link included, in the middle of the data set's
    // notification round.
    doomed->link.OnDataChange = [&](TObject*) { doomed.reset(); };
    table->Next();
    EXPECT_EQ(doomed, nullptr);
    // The link attached first is still notified exactly once, after the destroyed one has gone.
    EXPECT_EQ(changes, 1);

    // Destroying the data set first detaches it from the source, which turns the source and every
    // link inactive and clears the link's field.
    table.reset(); // the data set goes first: everything falls inactive
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(source->State(), dsInactive);
    EXPECT_FALSE(edit.link.Active());
    EXPECT_EQ(edit.link.Field(), nullptr);
    source.reset();
    // Destroying the source then clears it from every link still attached.
    EXPECT_EQ(edit.link.DataSource(), nullptr);
    EXPECT_EQ(recorder.DataSource(), nullptr);
}

// Long random runs of moving, editing, inserting, appending, deleting, refreshing and posts that
// the table refuses, through a field link as a control would type, checked after every step
// against a model of the records and now and then against what another program reads from the
// file.
TEST_F(DataSetTest, RandomEditsKeepTheRecordsTheCursorAndTheFileInStep)
{
    struct Rec {
        int64_t rowId;
        std::string name;
        int64_t qty;
    };
    // Each seed gets its own database file and its own fresh data set, source and link.
    for (const unsigned seed : { 5u, 17u, 123u }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string file = dir.File(("random" + std::to_string(seed) + ".db").c_str());
        {
            SqliteDatabase db(file, SqliteDatabase::Mode::Create);
            // The CHECK on qty lets the run provoke refused posts with a value of -1.
            db.Exec("CREATE TABLE t (name TEXT, qty INTEGER CHECK (qty >= 0))");
        }
        auto data = MakeOwned<TSqliteDataSet>(nullptr);
        data->SetDatabaseName(file);
        data->SetTableName("t");
        auto src = MakeOwned<TDataSource>(nullptr);
        src->SetDataSet(data.get());
        FakeEdit name;
        name.link.SetDataSource(src.get());
        name.link.SetFieldName("name");
        data->Open();
        TField* qty = data->FieldByName("qty");

        // The model holds the rows in cursor order, cur is the 0-based index of the current row or
        // -1 when there are none, and inFile holds the rowids the file should contain.
        std::vector<Rec> rows;
        int cur = -1;
        std::set<int64_t> inFile;
        uint64_t state = seed;
        // A 64-bit linear congruential step whose upper bits, taken modulo n, give a value from 0
        // to n - 1; n is never 0 here.
        auto rnd = [&state](int n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
        };
        int serial = 0;
        auto size = [&] { return static_cast<int>(rows.size()); };
        // Rows come in rowid order as "rowid:name:qty". Every row the run writes has a text name
        // and an integer qty, which std::get and ColumnInt64 rely on.
        auto fileRows = [&] {
            std::vector<std::string> out;
            SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
            SqliteStatement select = db.Prepare("SELECT rowid, name, qty FROM t ORDER BY rowid");
            while (select.Step())
                out.push_back(std::to_string(select.ColumnInt64(0)) + ":"
                    + std::get<std::string>(select.ColumnValue(1)) + ":"
                    + std::to_string(select.ColumnInt64(2)));
            return out;
        };
        // The model is sorted by rowid on a copy so it can be compared with the file without
        // changing the cursor order.
        auto modelRows = [&] {
            std::vector<Rec> sorted = rows;
            std::sort(
                sorted.begin(), sorted.end(), [](const Rec& a, const Rec& b) { return a.rowId < b.rowId; });
            std::vector<std::string> out;
            for (const Rec& r : sorted)
                out.push_back(std::to_string(r.rowId) + ":" + r.name + ":" + std::to_string(r.qty));
            return out;
        };
        // Types a record's values the way controls do: the name through the link, the quantity
        // straight into the field.
        auto typeValues = [&](Rec& r) {
            r.name = "r" + std::to_string(serial++);
            r.qty = rnd(100);
            EXPECT_TRUE(name.Type(r.name));
            qty->SetAsInteger(r.qty);
        };
        // Clamping mirrors a cursor stopping at either end; for example, move(5) with three rows
        // lands on index 2.
        auto move = [&](int to) { cur = rows.empty() ? -1 : std::clamp(to, 0, size() - 1); };

        for (int step = 0; step < 250; ++step) {
            // Values 11 and 13 have no case, so they fall through to the default file check.
            const int op = rnd(14);
            std::string what;
            switch (op) {
            case 0:
                data->First();
                move(0);
                what = "first";
                break;
            case 1:
                data->Last();
                move(size() - 1);
                what = "last";
                break;
            case 2: {
                // The move ranges from -3 to 3.
                const int by = rnd(7) - 3;
                data->MoveBy(by);
                move(cur + by);
                what = "move by " + std::to_string(by);
                break;
            }
            case 3: {
                // Record numbers run from 0 to the count plus 2; for example, with three rows,
                // SetRecNo(5) goes to index 2 after move(4), and SetRecNo(0) goes to index 0.
                const int to = rnd(size() + 3);
                data->SetRecNo(to);
                if (!rows.empty())
                    move(to - 1);
                what = "recno " + std::to_string(to);
                break;
            }
            case 4:
            case 5: {
                // Edit and post, cancel, or leave the record (which posts).
                data->Edit();
                const bool wasEmpty = rows.empty();
                Rec r { 0, "", 0 };
                typeValues(r);
                // 0 posts, 1 cancels, 2 posts by moving to the next record.
                const int how = rnd(3);
                if (how == 1) {
                    data->Cancel();
                    what = "edit, cancel";
                    break;
                }
                if (how == 0)
                    data->Post();
                else
                    data->Next();
                if (wasEmpty) { // Edit of an empty table inserts
                    // The new row is expected to get a rowid one above the largest in the file, or
                    // 1 when the file has none.
                    r.rowId = inFile.empty() ? 1 : *inFile.rbegin() + 1;
                    rows.push_back(r);
                    inFile.insert(r.rowId);
                    cur = 0;
                } else {
                    rows[static_cast<size_t>(cur)].name = r.name;
                    rows[static_cast<size_t>(cur)].qty = r.qty;
                    // Next posts and then moves one on; on the last record the clamp keeps it
                    // there.
                    if (how == 2)
                        move(cur + 1);
                }
                what = how == 0 ? "edit, post" : "edit, next";
                break;
            }
            case 6:
            case 7: {
                const bool append = op == 7;
                if (append)
                    data->Append();
                else
                    data->Insert();
                Rec r { 0, "", 0 };
                typeValues(r);
                if (rnd(4) == 0) {
                    data->Cancel();
                    what = "insert, cancel";
                    break;
                }
                data->Post();
                r.rowId = inFile.empty() ? 1 : *inFile.rbegin() + 1;
                // An insert goes in at the cursor, an append at the end, and either one into an
                // empty table at 0.
                const int at = append || cur < 0 ? size() : cur;
                rows.insert(rows.begin() + at, r);
                inFile.insert(r.rowId);
                cur = at;
                EXPECT_EQ(data->RowId(), r.rowId);
                what = append ? "append" : "insert";
                break;
            }
            case 8: {
                if (rows.empty()) {
                    EXPECT_THROW(data->Delete(), EDatabaseError);
                    what = "delete on empty";
                    break;
                }
                data->Delete();
                // The index stays where it was, so the cursor goes to the following row or, when
                // the last row was deleted, to the new last row.
                inFile.erase(rows[static_cast<size_t>(cur)].rowId);
                rows.erase(rows.begin() + cur);
                move(cur);
                what = "delete";
                break;
            }
            case 9: {
                // The current row's rowid is remembered, the model is put into rowid order as
                // Refresh reads it, and the cursor is found again by that rowid; when empty there
                // is nothing to find.
                const int64_t at = cur >= 0 ? rows[static_cast<size_t>(cur)].rowId : 0;
                data->Refresh();
                std::sort(
                    rows.begin(), rows.end(), [](const Rec& a, const Rec& b) { return a.rowId < b.rowId; });
                if (cur >= 0)
                    move(static_cast<int>(std::find_if(rows.begin(), rows.end(), [&](const Rec& r) {
                        return r.rowId == at;
                    }) - rows.begin()));
                what = "refresh";
                break;
            }
            case 10: {
                // A value the table refuses: the post fails and everything typed stays.
                if (rows.empty())
                    data->Append();
                else
                    data->Edit();
                const TDataSetState editing = data->State();
                ASSERT_TRUE(name.Type("refused"));
                // The -1 breaks the CHECK, so the Post is refused; the state, the typed name and
                // the quantity must all survive until the Cancel.
                qty->SetAsInteger(-1);
                EXPECT_THROW(data->Post(), EDatabaseError);
                EXPECT_EQ(data->State(), editing);
                EXPECT_EQ(name.text, "refused");
                EXPECT_EQ(qty->AsInteger(), -1);
                data->Cancel();
                what = "refused post";
                break;
            }
            case 12: {
                // Moves and an edit with the controls held back: the control learns the outcome
                // once they are enabled again.
                data->DisableControls();
                data->DisableControls();
                const std::string shown = name.text;
                data->Last();
                move(size() - 1);
                if (!rows.empty() && rnd(2)) {
                    data->Edit();
                    const std::string t = "quiet" + std::to_string(serial++);
                    data->FieldByName("name")->SetAsString(t);
                    data->Post();
                    rows[static_cast<size_t>(cur)].name = t;
                }
                data->First();
                move(0);
                data->EnableControls();
                EXPECT_EQ(name.text, shown) << "nothing reached the control while held";
                data->EnableControls();
                what = "held controls";
                break;
            }
            default:
                what = "check file";
                EXPECT_EQ(fileRows(), modelRows());
                break;
            }
            // Declared after the switch so the trace names this step for the invariant checks that
            // follow.
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            ASSERT_EQ(data->State(), dsBrowse);
            ASSERT_EQ(data->RecordCount(), size());
            // RecNo is 1-based and -1 when the table is empty.
            ASSERT_EQ(data->RecNo(), rows.empty() ? -1 : cur + 1);
            if (!rows.empty()) {
                const Rec& r = rows[static_cast<size_t>(cur)];
                ASSERT_EQ(data->FieldByName("name")->AsString(), r.name);
                ASSERT_EQ(qty->AsInteger(), r.qty);
                ASSERT_EQ(name.text, r.name) << "the control shows the current record";
                ASSERT_EQ(data->RowId(), r.rowId);
            }
            // Bof may be set only on the first row or in an empty table, and Eof only on the last
            // row.
            EXPECT_TRUE(!data->Bof() || rows.empty() || cur == 0);
            EXPECT_TRUE(!data->Eof() || rows.empty() || cur == size() - 1);
        }
        // A final comparison with the file, whatever the last step was.
        EXPECT_EQ(fileRows(), modelRows());
        data->Close();
    }
}

} // namespace
