#pragma once

#include "platform/data/DataSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A data set over an SQLite database file. With TableName it shows the table's rows in rowid
// order and writes posted records back (UPDATE/INSERT/DELETE addressed by rowid, every value a
// bound parameter); with SQL it shows the rows of that query and cannot be modified. The rows
// are read when the data set opens and again on Refresh.
//
// Field types follow the declared column types: BOOL... boolean, ...INT... integer,
// ...CHAR.../CLOB/TEXT string (VARCHAR(n) gives Size n), BLOB blob, REAL/FLOA/DOUB/NUMERIC/DECIMAL
// float; a column without a declared type takes the kind of its first non-null value.
namespace vcl {

class SqliteDatabase;

class TSqliteDataSet : public TDataSet {
    VCL_DECLARE_CLASS(TSqliteDataSet, TDataSet)

    explicit TSqliteDataSet(TComponent* owner);
    ~TSqliteDataSet() override;
    static void Publish(TPublisher<TSqliteDataSet>& p);

    // The database file; it must exist. These four raise EDatabaseError on an open data set.
    const std::string& DatabaseName() const noexcept { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    const std::string& TableName() const noexcept { return tableName_; }
    void SetTableName(const std::string& name);
    // A query; when set it is used instead of TableName.
    const std::string& SQL() const noexcept { return sql_; }
    void SetSQL(const std::string& sql);
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool readOnly);

    bool CanModify() const override;
    // The rowid of the current record; 0 when there is none.
    int64_t RowId() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override;
    void InternalLoadRecord(int index, std::vector<TFieldValue>& values) const override;
    void InternalPost(bool inserting, int index, const std::vector<TFieldValue>& values,
        const std::vector<bool>& changed) override;
    void InternalDelete(int index) override;
    int InternalRefresh(int index) override;

private:
    struct Row {
        int64_t rowId = 0;
        std::vector<TFieldValue> values;
    };
    bool IsTable() const noexcept { return sql_.empty(); }
    std::string SelectText() const;
    void ReadRows(bool defineFields);
    Row ReadRow(int64_t rowId);
    void CheckInactive() const;

    std::string databaseName_;
    std::string tableName_;
    std::string sql_;
    bool readOnly_ = false;
    std::unique_ptr<SqliteDatabase> db_;
    std::vector<Row> rows_;
};

// Lets form resources name TSqliteDataSet.
void RegisterSqliteDataSetClasses();

} // namespace vcl
