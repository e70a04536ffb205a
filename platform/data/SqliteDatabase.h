#pragma once

#include "platform/data/Field.h"

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A connection to one SQLite database file and its prepared statements. Every failure raises
// ESqliteError with SQLite's own message. Values only ever reach SQL through bound parameters.
namespace vcl {

class SqliteStatement;

class SqliteDatabase {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    // A database that is locked by another connection is waited for up to `busyTimeoutMs`, then
    // the statement fails with "database is locked".
    SqliteDatabase(const std::string& path, Mode mode, int busyTimeoutMs = 2000);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements that return no rows (and take no parameters).
    void Exec(const std::string& sql);
    SqliteStatement Prepare(const std::string& sql);
    int64_t LastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;

    [[noreturn]] void Fail() const;
    sqlite3* Handle() const noexcept { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// "name" quoted as an SQL identifier, inner quotes doubled.
std::string QuoteIdentifier(const std::string& name);

class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, sqlite3_stmt* stmt) noexcept;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;

    // Parameters count from 1. A string is bound as text, or as a blob when `blob` is set.
    void Bind(int index, const TFieldValue& value, bool blob = false);
    void Bind(int index, int64_t value);
    // True while a row is available.
    bool Step();

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    // The declared type of a table column ("VARCHAR(20)"), empty for an expression.
    std::string ColumnDeclType(int column) const;
    // The column's value by its storage class (INTEGER, REAL, TEXT, BLOB or NULL).
    TFieldValue ColumnValue(int column) const;
    int64_t ColumnInt64(int column) const;

private:
    SqliteDatabase* db_;
    sqlite3_stmt* stmt_;
};

} // namespace vcl
