#pragma once

#include "server/db/Cursor.h"

#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace parkfuse::server {

class PgConnection;

// A PostgreSQL statement, prepared on the server at its first run with the types of the
// values bound then (so that arithmetic on parameters has a type). Values travel as text.
class PgCursor : public Cursor {
public:
    PgCursor(PgConnection& owner, std::string name, std::string sql);
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;
    ~PgCursor() override;

    void Bind(int index, int64_t value) override;
    void Bind(int index, std::string_view value) override;
    void BindNull(int index) override;
    bool Step() override;
    int64_t Int(int column) const override;
    std::string Text(int column) const override;
    bool IsNull(int column) const override;
    void Reset() override;

private:
    void Set(int index, std::optional<std::string> value, unsigned type);
    void Execute();

    PgConnection& mOwner;
    std::string mName;
    std::string mSql;
    bool mPrepared = false;
    std::vector<std::optional<std::string>> mValues;
    std::vector<unsigned> mTypes;
    pg_result* mResult = nullptr;
    int mRow = -1;
};

} // namespace parkfuse::server
