#pragma once

#include <cstdint>
#include <string>

namespace Vornhal {

// The backend's reply about the player's invitations.
struct RespUserInfo {
    std::string inviteCode;       // the player's own invitation code
    std::string fromInviteCode;   // code of the inviter; empty until one is entered
    std::int32_t inviteAmount = 0; // players this one has invited (also unlocks assistants)
    std::int64_t inviteReward = 0;
    std::string appDataParamImg;
    std::string appDataParamName;
    std::string dataKey;
    std::string inviteUrl;
    std::string inviteRewardAmount;     // decimal text
    std::string fillInviteRewardAmount; // decimal text
};

} // namespace Vornhal
