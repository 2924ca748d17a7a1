#pragma once

#include "server/db/Connection.h"
#include "server/db/CursorCache.h"

#include <string>

struct pg_conn;
struct pg_result;

namespace parkfuse::server {

// One libpq connection. Write transactions run at READ COMMITTED: every change the stores
// make is a single conditional statement or guarded by a unique key, which PostgreSQL
// re-checks against the latest committed row.
class PgConnection : public Connection {
public:
    // Connects to a postgresql:// URL. Throws DatabaseError (Unavailable when the server
    // cannot be reached).
    explicit PgConnection(const std::string& url);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection() override;

    Dialect Kind() const override { return Dialect::Postgres; }
    Statement Prepare(std::string_view sql) override;
    void Exec(const char* sql) override;
    void Begin() override { Exec("BEGIN"); }
    void Commit() override;
    int64_t Changes() const override { return mChanges; }
    bool Usable() const override;

    pg_conn* Handle() const { return mConn; }
    // Takes a finished command's result: counts its changed rows, or throws its error
    // (and clears it either way).
    void Check(pg_result* result);
    // ?N and ? placeholders as $N; quoted text is left alone.
    static std::string Translate(std::string_view sql);

private:
    pg_conn* mConn = nullptr;
    CursorCache mStatements;
    int64_t mChanges = 0;
};

} // namespace parkfuse::server
