#pragma once

#include "server/store/Account.h"
#include "server/store/RequestMark.h"

#include <cstdint>
#include <string_view>

namespace parkfuse::server {

class Database;

class InviteStore {
public:
    enum class Result { Accepted, OwnCode, UnknownCode, AlreadyEntered };

    explicit InviteStore(Database& database) : mDatabase(database) {}

    // Records that the invitee entered an inviter's code and pays both rewards (in each
    // account's own currency), all in one transaction. An account enters a code once, and
    // only a code of an account of its own application.
    // The request's mark is recorded only with an accepted invitation; throws AlreadyServed.
    Result Accept(std::string_view inviteeId, std::string_view code, int64_t inviteeReward,
        int64_t inviterReward, int64_t now, const RequestMark* mark = nullptr);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
