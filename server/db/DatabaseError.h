#pragma once

#include <stdexcept>
#include <string>

namespace parkfuse::server {

// A failure reported by the store.
class DatabaseError : public std::runtime_error {
public:
    enum class Fault {
        Other,
        Unique,      // a violated UNIQUE or PRIMARY KEY constraint
        Unavailable, // the database cannot be reached; nothing was changed
        BadText,     // text the database cannot store (not UTF-8)
        WouldWait,   // a lock held elsewhere, or a statement past its time budget (see ReadScope)
    };

    // code is SQLite's extended result code.
    DatabaseError(int code, const std::string& message);
    DatabaseError(Fault fault, const std::string& message) : std::runtime_error(message), mFault(fault) {}

    int Code() const { return mCode; }
    Fault Kind() const { return mFault; }
    bool IsUniqueViolation() const { return mFault == Fault::Unique; }
    bool IsUnavailable() const { return mFault == Fault::Unavailable; }
    bool WouldWait() const { return mFault == Fault::WouldWait; }

private:
    int mCode = 0;
    Fault mFault = Fault::Other;
};

} // namespace parkfuse::server
