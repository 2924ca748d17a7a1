#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;
class Database;

// What operators changed through the console: when, in which session, what.
class AuditStore {
public:
    struct Entry {
        int64_t at = 0;
        std::string session; // the session's public id, never its cookie
        std::string action;
        std::string detail;
    };

    explicit AuditStore(Database& database) : mDatabase(database) {}

    void Record(const Entry& entry);
    // The newest entries first.
    std::vector<Entry> Latest(int64_t limit);

    // Inside the caller's open transaction, so that a change and its entry commit together.
    static void Record(Connection& connection, const Entry& entry);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
