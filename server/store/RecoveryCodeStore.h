#pragma once

#include "server/store/RequestMark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

class Database;

// One recovery code per account: its selector as it is, its secret only as a salted slow hash
// (made by the caller). A new code replaces the old one. Wrong codes are counted per address,
// kFailureWindow seconds each, so that codes cannot be guessed in numbers.
class RecoveryCodeStore {
public:
    static constexpr int64_t kMaxFailures = 5;
    static constexpr int64_t kFailureWindow = 600; // seconds

    struct Code {
        std::string userId;
        std::string hash;
        int64_t createdAt = 0;
    };

    explicit RecoveryCodeStore(Database& database) : mDatabase(database) {}

    // Replaces the account's code, with the request's mark, in one transaction. False when the
    // selector is taken (another account's code; the caller draws again). Throws AlreadyServed.
    bool Replace(std::string_view userId, std::string_view selector, std::string_view hash, int64_t now,
        const RequestMark* mark);
    std::optional<Code> Find(std::string_view selector);
    // When the account's code was made; none when it has none.
    std::optional<int64_t> CreatedAt(std::string_view userId);

    // Wrong codes from `address` within the window before `now`.
    int64_t Failures(std::string_view address, int64_t now);
    // Counts one wrong code, and forgets those past the window.
    void Failed(std::string_view address, int64_t now);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
