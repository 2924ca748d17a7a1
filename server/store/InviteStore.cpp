#include "server/store/InviteStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/store/BalanceStore.h"
#include "server/store/ReplayStore.h"

#include <optional>

namespace parkfuse::server {
namespace {

struct Party {
    std::string userId;
    std::string appKey;
    std::string currency;
    std::string inviteCode;
    std::string fromInviteCode;
};

// where is one of this file's own conditions, never outside input; it binds value and, when
// given, the application.
std::optional<Party> FindParty(
    Connection& connection, const char* where, std::string_view value, std::string_view appKey = {})
{
    auto row = connection.Prepare(
        std::string("SELECT user_id, app_key, currency, invite_code, from_invite_code FROM accounts WHERE ") + where);
    row.Bind(1, value);
    if (!appKey.empty()) {
        row.Bind(2, appKey);
    }
    if (!row.Step()) {
        return std::nullopt;
    }
    return Party{row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4)};
}

} // namespace

InviteStore::Result InviteStore::Accept(std::string_view inviteeId, std::string_view code,
    int64_t inviteeReward, int64_t inviterReward, int64_t now, const RequestMark* mark)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    ReplayStore::Record(*connection, mark);
    const auto invitee = FindParty(*connection, "user_id = ?", inviteeId);
    if (!invitee) {
        return Result::UnknownCode;
    }
    if (!invitee->fromInviteCode.empty()) {
        return Result::AlreadyEntered;
    }
    if (invitee->inviteCode == code) {
        return Result::OwnCode;
    }
    // Invitations join players of one application: another application's code is unknown here.
    const auto inviter = FindParty(*connection, "invite_code = ? AND app_key = ?", code, invitee->appKey);
    if (!inviter) {
        return Result::UnknownCode;
    }
    connection->Prepare("UPDATE accounts SET from_invite_code = ? WHERE user_id = ? AND from_invite_code = ''")
        .Bind(1, code)
        .Bind(2, inviteeId)
        .Run();
    // Another request of the same account may have entered a code since it was read.
    if (connection->Changes() == 0) {
        return Result::AlreadyEntered;
    }
    connection->Prepare("UPDATE accounts SET invite_amount = invite_amount + 1,"
                        " invite_reward = invite_reward + ? WHERE user_id = ?")
        .Bind(1, inviterReward)
        .Bind(2, inviter->userId)
        .Run();
    // A balance at its maximum simply gains nothing more; the invitation still counts.
    BalanceStore::Apply(*connection, invitee->userId, invitee->currency, inviteeReward,
        "Invite_Fill_" + inviter->inviteCode, now);
    BalanceStore::Apply(*connection, inviter->userId, inviter->currency, inviterReward,
        "Invite_Reward_" + invitee->inviteCode, now);
    transaction.Commit();
    return Result::Accepted;
}

} // namespace parkfuse::server
