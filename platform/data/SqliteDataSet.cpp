/*
 * Opens a SQLite database and caches all of a table's or a query's rows in memory. TDataSet serves
 * records to the fields from rows_ through the Internal methods. In table mode each row keeps its
 * rowid, and the cached rows stay in rowid order. Posting writes only the changed columns by rowid
 * and then re-reads the row as SQLite stored it. Refresh re-reads every row and finds the old
 * record again by its rowid. Column types come from declared types using SQLite's affinity order,
 * and untyped columns take the type of their first non-null value. A query in place of a table
 * opens read-only and cannot be modified.
 */
#include "platform/data/SqliteDataSet.h"

#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SqliteDatabase.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

VCL_IMPLEMENT_CLASS(TSqliteDataSet)

namespace {

// Raised when a rowid lookup finds no row or an UPDATE matches none.
constexpr const char* kRecordChanged = "Record not found or changed by another user";

// The field type of a declared column type, after SQLite's own affinity rules; ftUnknown when
// the values have to tell.
TFieldType TypeOfDeclared(const std::string& declared, int& size)
{
    const std::string type = rtl::UpperCase(declared);
    size = 0;
    auto has = [&type](const char* part) { return type.find(part) != std::string::npos; };
    // The checks run in this order, so the first match decides. For example, "BIGINT" gives
    // ftInteger, "VARCHAR(20)" gives ftString with size 20, and "NUMERIC(10,2)" gives ftFloat with
    // size 0, because only text types read a size. A negative size is clamped to 0.
    if (has("BOOL"))
        return ftBoolean;
    if (has("INT"))
        return ftInteger;
    if (has("CHAR") || has("CLOB") || has("TEXT")) {
        const auto open = type.find('(');
        if (open != std::string::npos)
            size = std::max(0, std::atoi(type.c_str() + open + 1));
        return ftString;
    }
    if (has("BLOB"))
        return ftBlob;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL"))
        return ftFloat;
    return ftUnknown;
}

TFieldType TypeOfValue(const TFieldValue& value)
{
    if (std::holds_alternative<int64_t>(value))
        return ftInteger;
    if (std::holds_alternative<double>(value))
        return ftFloat;
    // Text, and any other kind of value, is typed as a string.
    return ftString;
}

// Values as the field's type holds them: SQLite keeps booleans as integers, and may keep a whole
// REAL as an integer.
TFieldValue Normalized(TFieldType type, TFieldValue value)
{
    if (const auto* i = std::get_if<int64_t>(&value)) {
        // For example, an integer 1 in a BOOL column becomes true, and an integer 3 in a REAL
        // column becomes 3.0. Other values pass unchanged.
        if (type == ftBoolean)
            return *i != 0;
        if (type == ftFloat)
            return static_cast<double>(*i);
    }
    return value;
}

} // namespace

TSqliteDataSet::TSqliteDataSet(TComponent* owner)
    : TDataSet(owner)
{
}

TSqliteDataSet::~TSqliteDataSet() = default;

void TSqliteDataSet::Publish(TPublisher<TSqliteDataSet>& p)
{
    p.Property("DatabaseName", &TSqliteDataSet::DatabaseName, &TSqliteDataSet::SetDatabaseName);
    p.Property("TableName", &TSqliteDataSet::TableName, &TSqliteDataSet::SetTableName);
    p.Property("SQL", &TSqliteDataSet::SQL, &TSqliteDataSet::SetSQL);
    p.Property("ReadOnly", &TSqliteDataSet::ReadOnly, &TSqliteDataSet::SetReadOnly).Default(false);
    p.Property("Active", &TSqliteDataSet::Active, &TSqliteDataSet::SetActive).Default(false);
}

void TSqliteDataSet::CheckInactive() const
{
    // Connection and source settings cannot change while the data set is open.
    if (Active())
        throw EDatabaseError(dbmsg::DataSetOpen);
}

void TSqliteDataSet::SetDatabaseName(const std::string& name)
{
    CheckInactive();
    databaseName_ = name;
}

void TSqliteDataSet::SetTableName(const std::string& name)
{
    CheckInactive();
    tableName_ = name;
}

void TSqliteDataSet::SetSQL(const std::string& sql)
{
    CheckInactive();
    sql_ = sql;
}

void TSqliteDataSet::SetReadOnly(bool readOnly)
{
    CheckInactive();
    readOnly_ = readOnly;
}

bool TSqliteDataSet::CanModify() const
{
    // Query results are never writable, even if ReadOnly is off.
    return Active() && !readOnly_ && IsTable();
}

int64_t TSqliteDataSet::RowId() const
{
    const int recNo = RecNo();
    // RecNo counts from 1, and there is no rowid to give when there is no current record.
    return recNo > 0 ? rows_[static_cast<size_t>(recNo - 1)].rowId : 0;
}

std::string TSqliteDataSet::SelectText() const
{
    if (!IsTable())
        return sql_;
    // The rowid comes first so that ReadRows can skip it, and the ORDER BY keeps rows_ sorted for
    // the lower_bound in InternalRefresh.
    return "SELECT rowid, * FROM " + QuoteIdentifier(tableName_) + " ORDER BY rowid";
}

void TSqliteDataSet::InternalOpen()
{
    if (databaseName_.empty())
        throw EDatabaseError(dbmsg::NoDatabaseName);
    if (sql_.empty() && tableName_.empty())
        throw EDatabaseError(dbmsg::NoTableName);
    // A query, or a read-only data set, opens the database in read-only mode.
    db_ = std::make_unique<SqliteDatabase>(databaseName_,
        readOnly_ || !IsTable() ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite);
    ReadRows(true);
}

void TSqliteDataSet::ReadRows(bool defineFields)
{
    SqliteStatement select = db_->Prepare(SelectText());
    // In table mode column 0 is the rowid, so fields start at column 1.
    const int first = IsTable() ? 1 : 0;
    const int columns = select.ColumnCount();
    std::vector<TFieldType> types;
    std::vector<int> sizes;
    for (int c = first; c < columns; ++c) {
        int size = 0;
        types.push_back(TypeOfDeclared(select.ColumnDeclType(c), size));
        sizes.push_back(size);
    }
    std::vector<Row> rows;
    while (select.Step()) {
        Row row;
        row.rowId = IsTable() ? select.ColumnInt64(0) : 0;
        for (int c = first; c < columns; ++c)
            row.values.push_back(select.ColumnValue(c));
        rows.push_back(std::move(row));
    }
    if (defineFields) {
        for (size_t f = 0; f < types.size(); ++f) {
            if (types[f] != ftUnknown)
                continue;
            // A column whose declared type is unknown and holds only nulls becomes a string field.
            types[f] = ftString;
            for (const Row& row : rows)
                if (!IsNullValue(row.values[f])) {
                    types[f] = TypeOfValue(row.values[f]);
                    break;
                }
        }
        for (size_t f = 0; f < types.size(); ++f)
            AddField(select.ColumnName(static_cast<int>(f) + first), types[f], sizes[f], false);
    }
    for (Row& row : rows) {
        // A table whose columns changed since it was opened keeps the fields it opened with.
        row.values.resize(static_cast<size_t>(FieldCount()));
        for (size_t f = 0; f < row.values.size() && f < static_cast<size_t>(FieldCount()); ++f)
            row.values[f] = Normalized(Fields(static_cast<int>(f))->DataType(), std::move(row.values[f]));
    }
    rows_ = std::move(rows);
}

TSqliteDataSet::Row TSqliteDataSet::ReadRow(int64_t rowId)
{
    SqliteStatement select
        = db_->Prepare("SELECT rowid, * FROM " + QuoteIdentifier(tableName_) + " WHERE rowid = ?");
    select.Bind(1, rowId);
    if (!select.Step())
        throw EDatabaseError(kRecordChanged);
    Row row;
    row.rowId = select.ColumnInt64(0);
    for (int f = 0; f < FieldCount(); ++f)
        row.values.push_back(Normalized(Fields(f)->DataType(), select.ColumnValue(f + 1)));
    return row;
}

void TSqliteDataSet::InternalClose()
{
    rows_.clear();
    db_.reset();
}

int TSqliteDataSet::InternalRecordCount() const
{
    return static_cast<int>(rows_.size());
}

void TSqliteDataSet::InternalLoadRecord(int index, std::vector<TFieldValue>& values) const
{
    values = rows_.at(static_cast<size_t>(index)).values;
}

void TSqliteDataSet::InternalPost(
    bool inserting, int index, const std::vector<TFieldValue>& values, const std::vector<bool>& changed)
{
    const std::string table = QuoteIdentifier(tableName_);
    std::vector<int> written;
    // Only changed fields are written, so columns the user never touched keep their database
    // values and defaults.
    for (int f = 0; f < FieldCount(); ++f)
        if (changed[static_cast<size_t>(f)])
            written.push_back(f);
    auto bindValues = [&](SqliteStatement& statement) {
        int parameter = 1;
        for (int f : written)
            statement.Bind(parameter++, values[static_cast<size_t>(f)], Fields(f)->DataType() == ftBlob);
        return parameter;
    };

    if (inserting) {
        std::string sql = "INSERT INTO " + table;
        if (written.empty()) {
            // An insert with no changed field creates a row of column defaults.
            sql += " DEFAULT VALUES";
        } else {
            std::string names;
            std::string marks;
            for (int f : written) {
                names += (names.empty() ? "" : ", ") + QuoteIdentifier(Fields(f)->FieldName());
                marks += marks.empty() ? "?" : ", ?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        SqliteStatement insert = db_->Prepare(sql);
        bindValues(insert);
        insert.Step();
        // The new row is read back, so its defaults and its rowid are cached as stored.
        Row row = ReadRow(db_->LastInsertRowId());
        // A negative index inserts at the front, and an index past the end appends.
        const auto at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, rows_.size());
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        return;
    }

    Row& row = rows_.at(static_cast<size_t>(index));
    if (written.empty())
        return;
    std::string sql = "UPDATE " + table + " SET ";
    for (size_t i = 0; i < written.size(); ++i)
        sql += (i ? ", " : "") + QuoteIdentifier(Fields(written[i])->FieldName()) + " = ?";
    sql += " WHERE rowid = ?";
    SqliteStatement update = db_->Prepare(sql);
    const int parameter = bindValues(update);
    // The rowid takes the parameter after the last value. For example, two written fields use ?1
    // and ?2, and the rowid uses ?3.
    update.Bind(parameter, row.rowId);
    update.Step();
    // No changed row means the rowid no longer exists in the table.
    if (db_->Changes() == 0)
        throw EDatabaseError(kRecordChanged);
    row = ReadRow(row.rowId);
}

void TSqliteDataSet::InternalDelete(int index)
{
    const Row& row = rows_.at(static_cast<size_t>(index));
    SqliteStatement remove = db_->Prepare("DELETE FROM " + QuoteIdentifier(tableName_) + " WHERE rowid = ?");
    remove.Bind(1, row.rowId);
    remove.Step();
    // The cached row is dropped after the DELETE runs.
    rows_.erase(rows_.begin() + index);
}

int TSqliteDataSet::InternalRefresh(int index)
{
    // A query has no rowids, so it keeps the same record number.
    const bool known = IsTable() && index >= 0 && index < static_cast<int>(rows_.size());
    const int64_t rowId = known ? rows_[static_cast<size_t>(index)].rowId : 0;
    ReadRows(false);
    if (known) {
        // The same record, or the one that took its place in rowid order.
        const auto it = std::lower_bound(
            rows_.begin(), rows_.end(), rowId, [](const Row& row, int64_t id) { return row.rowId < id; });
        // For example, with rowids 3, 5 and 9 where row 5 was deleted, the new rows are 3 and 9
        // and the result is 1 (row 9). If the last row vanished, the result equals the row count.
        return static_cast<int>(it - rows_.begin());
    }
    return index;
}

void RegisterSqliteDataSetClasses()
{
    RegisterClasses({ TSqliteDataSet::StaticClass() });
}

} // namespace vcl
