#pragma once

#include <stdexcept>
#include <string>

namespace parkfuse::server {

// A failure reported by SQLite; code is SQLite's extended result code.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const std::string& message)
        : std::runtime_error(message), mCode(code)
    {
    }

    int Code() const { return mCode; }
    // True for a violated UNIQUE or PRIMARY KEY constraint.
    bool IsUniqueViolation() const;

private:
    int mCode;
};

} // namespace parkfuse::server
