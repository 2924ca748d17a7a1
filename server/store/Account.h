#pragma once

#include <cstdint>
#include <string>

namespace parkfuse::server {

// One install's account. Amounts in thousandths (see Amount).
struct Account {
    std::string userId;
    std::string appKey;
    std::string currency;       // the app's cash-out currency when the account was made
    std::string inviteCode;
    std::string fromInviteCode; // empty until the player enters an inviter's code
    int64_t inviteAmount = 0;
    int64_t inviteReward = 0;
    int64_t createdAt = 0;      // Unix seconds
    bool blocked = false;
};

} // namespace parkfuse::server
