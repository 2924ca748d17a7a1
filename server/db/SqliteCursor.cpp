/*
 * Runs one prepared SQLite statement: values are bound, Step moves from row to row, and the column
 * readers read the row Step last reached. Failed binds and steps become a DatabaseError with the
 * connection's extended code and message.
 */
#include "server/db/SqliteCursor.h"

#include "server/db/DatabaseError.h"

#include <sqlite3.h>

namespace parkfuse::server {
namespace {

void Check(sqlite3_stmt* stmt, int rc)
{
    if (rc != SQLITE_OK) {
        sqlite3* db = sqlite3_db_handle(stmt);
        throw DatabaseError(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    }
}

} // namespace

SqliteCursor::~SqliteCursor()
{
    sqlite3_finalize(mStmt);
}

void SqliteCursor::Reset()
{
    // sqlite3_reset keeps the bindings, hence the second call. Its result only repeats the last
    // step's error, which Step has already thrown.
    sqlite3_reset(mStmt);
    sqlite3_clear_bindings(mStmt);
}

void SqliteCursor::Bind(int index, int64_t value)
{
    Check(mStmt, sqlite3_bind_int64(mStmt, index, value));
}

void SqliteCursor::Bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before Step runs.
    Check(mStmt, sqlite3_bind_text(mStmt, index, value.data(), static_cast<int>(value.size()),
                     SQLITE_TRANSIENT));
}

void SqliteCursor::BindNull(int index)
{
    Check(mStmt, sqlite3_bind_null(mStmt, index));
}

bool SqliteCursor::Step()
{
    if (*mReadOnly && sqlite3_stmt_readonly(mStmt) == 0) {
        throw DatabaseError(DatabaseError::Fault::Other, "a write among the reads of a request");
    }
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Code and message are taken before the reset, as later SQLite calls may overwrite them.
    sqlite3* db = sqlite3_db_handle(mStmt);
    const int code = sqlite3_extended_errcode(db);
    std::string message = sqlite3_errmsg(db);
    sqlite3_reset(mStmt);
    throw DatabaseError(code, message);
}

int64_t SqliteCursor::Int(int column) const
{
    return sqlite3_column_int64(mStmt, column);
}

std::string SqliteCursor::Text(int column) const
{
    // Text comes before the byte count, which then measures the UTF-8 form; NULL reads as empty.
    const auto* text = sqlite3_column_text(mStmt, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
        static_cast<size_t>(sqlite3_column_bytes(mStmt, column)));
}

bool SqliteCursor::IsNull(int column) const
{
    return sqlite3_column_type(mStmt, column) == SQLITE_NULL;
}

} // namespace parkfuse::server
