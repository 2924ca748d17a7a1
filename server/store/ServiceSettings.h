#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parkfuse::server {

// The switches and texts the service hands to every client, set by the seed file and the
// admin command. Reward amounts are decimal texts, as the client reads them.
struct ServiceSettings {
    std::string forceVersion;           // lowest client version accepted; empty = any
    std::string updateUrl;
    bool closeGlobalDraw = false;       // cash-out closed for everyone
    std::string inviteUrl = "{code}";   // invite link; "{code}" stands for the invite code
    std::string inviteRewardAmount = "0";     // paid to the inviter per invited player
    std::string fillInviteRewardAmount = "0"; // paid to a player who enters an inviter's code
    // The most that reported increases may add to one account's balance in a UTC day. The
    // game's own tables give a diligent player some 15,000 a day and the whole climb of 25
    // levels under 500,000, videos doubling included; the default is far above both.
    std::string dailyCreditLimit = "10000000";
    std::string currencyName;
    std::string currencyImg;

    // Sets one setting by its name. Returns an error text (nothing set) for an unknown
    // name or a value of the wrong form.
    std::optional<std::string> Assign(std::string_view name, std::string_view value);
    // Every setting as (name, text), in a fixed order.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    // dailyCreditLimit in thousandths.
    int64_t DailyCreditLimit() const;
    // The invite link of one code.
    std::string InviteLink(std::string_view code) const;
};

} // namespace parkfuse::server
