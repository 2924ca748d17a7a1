#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

// The console's signed-in sessions, in memory: a restart signs everyone out. A session
// ends a fixed time after its login; the oldest makes room when the table is full.
class SessionTable {
public:
    struct Session {
        std::string token; // the cookie's value
        std::string csrf;  // the hidden field every form of this session carries
        std::string id;    // a short public name for the audit log
        int64_t expires = 0;
    };

    static constexpr size_t kMaxSessions = 64;

    explicit SessionTable(int64_t lifetime) : mLifetime(lifetime) {}

    Session Create(int64_t now);
    // Absent for an unknown or expired token (an expired one is dropped).
    std::optional<Session> Find(std::string_view token, int64_t now);
    void Remove(std::string_view token);
    int64_t Lifetime() const { return mLifetime; }

private:
    int64_t mLifetime;
    std::mutex mMutex;
    std::map<std::string, Session, std::less<>> mSessions;
};

} // namespace parkfuse::server
