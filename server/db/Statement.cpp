#include "server/db/Statement.h"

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

Statement::Statement(sqlite3_stmt* stmt) : mStmt(stmt) {}

Statement::Statement(Statement&& other) noexcept : mStmt(other.mStmt)
{
    other.mStmt = nullptr;
}

Statement::~Statement()
{
    if (mStmt != nullptr) {
        sqlite3_reset(mStmt);
        sqlite3_clear_bindings(mStmt);
    }
}

Statement& Statement::Bind(int index, int64_t value)
{
    Check(mStmt, sqlite3_bind_int64(mStmt, index, value));
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value)
{
    Check(mStmt, sqlite3_bind_text(mStmt, index, value.data(), static_cast<int>(value.size()),
                     SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::BindNull(int index)
{
    Check(mStmt, sqlite3_bind_null(mStmt, index));
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    sqlite3* db = sqlite3_db_handle(mStmt);
    const int code = sqlite3_extended_errcode(db);
    std::string message = sqlite3_errmsg(db);
    sqlite3_reset(mStmt);
    throw DatabaseError(code, message);
}

void Statement::Run()
{
    while (Step()) {
    }
}

int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(mStmt, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(mStmt, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
        static_cast<size_t>(sqlite3_column_bytes(mStmt, column)));
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(mStmt, column) == SQLITE_NULL;
}

} // namespace parkfuse::server
