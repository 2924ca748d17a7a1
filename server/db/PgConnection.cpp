/*
 * Runs the store's SQL on PostgreSQL through libpq. Statement text is translated to $N
 * placeholders once, when its cursor is first made, and then reused from the cache. Results of
 * Exec and Commit pass through Check, which records the changed rows or throws a DatabaseError
 * whose fault comes from the link's state and the SQLSTATE.
 */
#include "server/db/PgConnection.h"

#include "server/db/DatabaseError.h"
#include "server/db/PgCursor.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace parkfuse::server {
namespace {

using Fault = DatabaseError::Fault;

Fault FaultOf(const PGresult* result, const PGconn* conn)
{
    // The link comes first: once it is lost, the fault is Unavailable whatever the result says,
    // even when there is no result.
    if (PQstatus(conn) != CONNECTION_OK) {
        return Fault::Unavailable;
    }
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state == nullptr) {
        return Fault::Other;
    }
    if (std::strcmp(state, "23505") == 0) {
        return Fault::Unique;
    }
    if (std::strcmp(state, "22021") == 0) {
        return Fault::BadText;
    }
    // Connection failures and an operator's shutdown of the server.
    if (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0) {
        return Fault::Unavailable;
    }
    return Fault::Other;
}

} // namespace

PgConnection::PgConnection(const std::string& url)
{
    mConn = PQconnectdb(url.c_str());
    if (PQstatus(mConn) != CONNECTION_OK) {
        std::string message = mConn != nullptr ? PQerrorMessage(mConn) : "out of memory";
        // libpq's message runs over several lines; a log line is one.
        std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
        while (!message.empty() && message.back() == ' ') {
            message.pop_back();
        }
        PQfinish(mConn);
        mConn = nullptr;
        throw DatabaseError(Fault::Unavailable, "cannot connect to PostgreSQL: " + message);
    }
    Exec("SET client_min_messages = warning");
}

PgConnection::~PgConnection()
{
    // The cursors belong to this connection, so they go while it is still open.
    mStatements.Clear();
    PQfinish(mConn);
}

bool PgConnection::Usable() const
{
    return PQstatus(mConn) == CONNECTION_OK;
}

// Takes ownership of the result and frees it on both paths; callers must not use it afterwards. A
// null result counts as a failure, and its message then comes from the connection.
void PgConnection::Check(PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        const char* changed = PQcmdTuples(result);
        // The count is an empty string for commands that have none, such as SET, and becomes 0.
        mChanges = changed[0] != '\0' ? std::strtoll(changed, nullptr, 10) : 0;
        PQclear(result);
        return;
    }
    std::string message = result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(mConn);
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    // Read before the result is freed, since the SQLSTATE lives inside it.
    const Fault fault = FaultOf(result, mConn);
    PQclear(result);
    throw DatabaseError(fault, message);
}

// Turns ?N into $N and numbers bare ? from 1: "a = ?2" becomes "a = $2", and "a = ? AND b = ?"
// becomes "a = $1 AND b = $2". A question mark inside single quotes stays as it is; a doubled
// quote flips the flag twice and so leaves it unchanged.
std::string PgConnection::Translate(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 8);
    int next = 1;
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') {
            quoted = !quoted;
        }
        if (c != '?' || quoted) {
            out += c;
            continue;
        }
        out += '$';
        // Only the sign is replaced here; the digits are copied by the next rounds.
        if (i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            continue;
        }
        out += std::to_string(next++);
    }
    return out;
}

Statement PgConnection::Prepare(std::string_view sql)
{
    // Runs only at a text's first use. The cache counts from 1, so the names s1, s2 and so on stay
    // distinct within the connection.
    return mStatements.Use(sql, [&](std::size_t number) {
        return std::make_unique<PgCursor>(*this, "s" + std::to_string(number), Translate(sql));
    });
}

void PgConnection::Exec(const char* sql)
{
    Check(PQexec(mConn, sql));
}

void PgConnection::Commit()
{
    PGresult* result = PQexec(mConn, "COMMIT");
    // A transaction that failed earlier answers COMMIT with ROLLBACK, not with an error.
    const bool rolledBack = PQresultStatus(result) == PGRES_COMMAND_OK
        && std::strcmp(PQcmdStatus(result), "COMMIT") != 0;
    // Frees the result, so the command tag had to be compared before this.
    Check(result);
    if (rolledBack) {
        throw DatabaseError(Fault::Other, "transaction rolled back");
    }
}

} // namespace parkfuse::server
