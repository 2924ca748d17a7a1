#pragma once

#include "server/db/Cursor.h"

struct sqlite3_stmt;

namespace parkfuse::server {

// A prepared SQLite statement; finalized with its cursor.
class SqliteCursor : public Cursor {
public:
    // readOnly: while it is true, a statement that would write is refused.
    SqliteCursor(sqlite3_stmt* stmt, const bool* readOnly) : mStmt(stmt), mReadOnly(readOnly) {}
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;
    ~SqliteCursor() override;

    void Bind(int index, int64_t value) override;
    void Bind(int index, std::string_view value) override;
    void BindNull(int index) override;
    bool Step() override;
    int64_t Int(int column) const override;
    std::string Text(int column) const override;
    bool IsNull(int column) const override;
    void Reset() override;

private:
    sqlite3_stmt* mStmt;
    const bool* mReadOnly;
};

} // namespace parkfuse::server
