#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parkfuse::server {

class Cursor;

// One use of a prepared statement owned by its Connection: bind, step, read columns.
// The destructor resets the statement and clears its bindings so the next use starts clean.
class Statement {
public:
    explicit Statement(Cursor* cursor) : mCursor(cursor) {}
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as in SQL.
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& BindNull(int index);

    // Advances to the next row; false when done. Throws DatabaseError on failure
    // (a CHECK or UNIQUE violation included).
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    Cursor* mCursor;
};

} // namespace parkfuse::server
