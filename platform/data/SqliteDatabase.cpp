/*
 * Wraps the SQLite C API for the data classes: SqliteDatabase owns one connection and turns each
 * failing result into ESqliteError, and SqliteStatement owns one statement made by Prepare. A
 * statement keeps a pointer to its database so that bind and step failures can read the
 * connection's latest message, so the database must outlive its statements. Values cross both ways
 * as TFieldValue.
 */
#include "platform/data/SqliteDatabase.h"

#include "platform/data/DatabaseError.h"

#include <sqlite3.h>

#include <utility>

namespace vcl {

SqliteDatabase::SqliteDatabase(const std::string& path, Mode mode, int busyTimeoutMs)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still hand out a connection that carries the message.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // sqlite3_close accepts a null handle; the half-made connection is freed here because no
        // destructor runs when the constructor throws.
        sqlite3_close(db_);
        db_ = nullptr;
        throw ESqliteError(message + ": " + path, rc);
    }
    // Makes the sqlite3_extended_errcode calls in Fail and Exec report extended codes rather than
    // only the primary ones.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase()
{
    // Unlike sqlite3_close, close_v2 does not fail while statements are still unfinalized; the
    // connection closes once the last one is finalized.
    sqlite3_close_v2(db_);
}

void SqliteDatabase::Fail() const
{
    // Reads what the connection's latest call left behind, so it must be called straight after the
    // failing call; it never returns.
    throw ESqliteError(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

void SqliteDatabase::Exec(const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec's own message is preferred; SQLite allocated it, so it is freed before the
        // throw, and freeing a null pointer does nothing.
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw ESqliteError(message, sqlite3_extended_errcode(db_));
    }
}

SqliteStatement SqliteDatabase::Prepare(const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    // Passing the byte length spares SQLite a scan for the terminator; only the first statement in
    // the text is prepared.
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail();
    // Text holding only whitespace or comments prepares with SQLITE_OK but yields no statement.
    if (!stmt)
        throw ESqliteError("not an SQL statement", SQLITE_MISUSE);
    return SqliteStatement(*this, stmt);
}

int64_t SqliteDatabase::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int SqliteDatabase::Changes() const
{
    return sqlite3_changes(db_);
}

std::string QuoteIdentifier(const std::string& name)
{
    // Doubling each inner quote keeps the name a single identifier: a"b becomes "a""b".
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, sqlite3_stmt* stmt) noexcept
    : db_(&db)
    , stmt_(stmt)
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_)
    , stmt_(std::exchange(other.stmt_, nullptr))
{
}

void SqliteStatement::Bind(int index, const TFieldValue& value, bool blob)
{
    int rc = SQLITE_OK;
    if (IsNullValue(value))
        rc = sqlite3_bind_null(stmt_, index);
    else if (const auto* i = std::get_if<int64_t>(&value))
        rc = sqlite3_bind_int64(stmt_, index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(stmt_, index, *d);
    else if (const auto* b = std::get_if<bool>(&value))
        rc = sqlite3_bind_int(stmt_, index, *b ? 1 : 0);
    else {
        // The remaining alternative is read as std::string; SQLITE_TRANSIENT makes SQLite copy the
        // bytes, so the text need not outlive the call.
        const std::string& text = std::get<std::string>(value);
        rc = blob
            ? sqlite3_bind_blob64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT)
            : sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        db_->Fail();
}

void SqliteStatement::Bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        db_->Fail();
}

bool SqliteStatement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result, such as a lock held past the busy timeout or a broken constraint, raises
    // through Fail.
    db_->Fail();
}

int SqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(stmt_);
}

std::string SqliteStatement::ColumnName(int column) const
{
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

std::string SqliteStatement::ColumnDeclType(int column) const
{
    const char* type = sqlite3_column_decltype(stmt_, column);
    return type ? type : "";
}

TFieldValue SqliteStatement::ColumnValue(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The length comes from sqlite3_column_bytes, read after the pointer, so embedded zero
        // bytes are kept; an empty value's null pointer falls back to "".
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return {};
    }
}

int64_t SqliteStatement::ColumnInt64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

} // namespace vcl
