#pragma once

#include "server/store/Account.h"

#include <cstdint>
#include <string_view>

namespace parkfuse::server {

class Database;

class InviteStore {
public:
    enum class Result { Accepted, OwnCode, UnknownCode, AlreadyEntered };

    explicit InviteStore(Database& database) : mDatabase(database) {}

    // Records that the invitee entered an inviter's code and pays both rewards (in each
    // account's own currency), all in one transaction. An account enters a code once.
    Result Accept(std::string_view inviteeId, std::string_view code, int64_t inviteeReward,
        int64_t inviterReward, int64_t now);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
