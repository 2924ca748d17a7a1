/*
 * Runs one PostgreSQL statement through libpq and hands out its rows. Binds gather text values,
 * the first Step sends them and keeps the whole result in mResult, and later Steps just move mRow
 * through it, so the column readers need a Step that returned true. Reset drops result and values
 * but leaves the statement prepared on the server for the next use.
 */
#include "server/db/PgCursor.h"

#include "server/db/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace parkfuse::server {
namespace {

constexpr unsigned kInt8Oid = 20;

} // namespace

PgCursor::PgCursor(PgConnection& owner, std::string name, std::string sql)
    : mOwner(owner), mName(std::move(name)), mSql(std::move(sql))
{
}

PgCursor::~PgCursor()
{
    PQclear(mResult);
}

void PgCursor::Reset()
{
    PQclear(mResult);
    mResult = nullptr;
    mRow = -1;
    mValues.clear();
}

// Slots below a higher index stay empty until bound and go out as NULL: binding index 3 first
// makes three slots. Types are recorded until the statement is prepared and then stay fixed; type
// 0 leaves the choice to the server.
void PgCursor::Set(int index, std::optional<std::string> value, unsigned type)
{
    const auto at = static_cast<size_t>(index - 1);
    if (mValues.size() <= at) {
        mValues.resize(at + 1);
        if (!mPrepared) {
            mTypes.resize(at + 1, 0);
        }
    }
    mValues[at] = std::move(value);
    if (!mPrepared) {
        mTypes[at] = type;
    }
}

void PgCursor::Bind(int index, int64_t value)
{
    Set(index, std::to_string(value), kInt8Oid);
}

void PgCursor::Bind(int index, std::string_view value)
{
    Set(index, std::string(value), 0);
}

void PgCursor::BindNull(int index)
{
    Set(index, std::nullopt, 0);
}

void PgCursor::Execute()
{
    PGconn* conn = mOwner.Handle();
    if (!mPrepared) {
        mOwner.Check(PQprepare(conn, mName.c_str(), mSql.c_str(), static_cast<int>(mTypes.size()),
            reinterpret_cast<const Oid*>(mTypes.data())));
        // Reached once Check has passed, so a failed prepare is tried again at the next run.
        mPrepared = true;
    }
    std::vector<const char*> values;
    values.reserve(mValues.size());
    for (const auto& value : mValues) {
        values.push_back(value ? value->c_str() : nullptr);
    }
    PGresult* result = PQexecPrepared(conn, mName.c_str(), static_cast<int>(values.size()), values.data(),
        nullptr, nullptr, 0);
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        // The rows are owned here until Reset or the destructor clears them.
        mResult = result;
        return;
    }
    mOwner.Check(result);
}

bool PgCursor::Step()
{
    if (mRow < 0) {
        Execute();
        mRow = 0;
    } else {
        ++mRow;
    }
    return mResult != nullptr && mRow < PQntuples(mResult);
}

int64_t PgCursor::Int(int column) const
{
    const char* text = PQgetvalue(mResult, mRow, column);
    // Booleans come as t and f.
    if (text[0] == 't') {
        return 1;
    }
    return std::strtoll(text, nullptr, 10);
}

std::string PgCursor::Text(int column) const
{
    return std::string(PQgetvalue(mResult, mRow, column), static_cast<size_t>(PQgetlength(mResult, mRow, column)));
}

bool PgCursor::IsNull(int column) const
{
    return PQgetisnull(mResult, mRow, column) != 0;
}

} // namespace parkfuse::server
