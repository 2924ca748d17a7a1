#include "server/api/AccountApi.h"

#include "server/api/ApiFailure.h"
#include "server/store/Amount.h"

#include <algorithm>
#include <cctype>

namespace parkfuse::server {

void AccountApi::AddRoutes(ApiRouter& router)
{
    using Access = ApiRouter::Access;
    // Signed, but answered whatever the time stamp: this is how a device learns how far off
    // its clock is.
    router.Add("/api/extApi/time",
        {.access = Access::Public,
            .handler = ApiRouter::Bind(this, &AccountApi::Time),
            .anyTimestamp = true,
            .readsOnly = true});
    // Not guarded against replays: the query of a registration carries nothing of the device,
    // so two installs registering in the same second send the same signed query, and a
    // repeated registration only makes another empty account.
    router.Add("/api/extApi/sign/register", {Access::Public, false, ApiRouter::Bind(this, &AccountApi::Register)});
    router.Add("/api/extApi/sign/user/login",
        {.access = Access::UserEvenBlocked, .handler = ApiRouter::Bind(this, &AccountApi::Login), .readsOnly = true});
    router.Add("/api/extApi/h5/userInfo",
        {.access = Access::User, .handler = ApiRouter::Bind(this, &AccountApi::UserInfo), .readsOnly = true});
    router.Add("/api/extApi/h5/invite", {Access::User, true, ApiRouter::Bind(this, &AccountApi::Invite)});
}

nlohmann::json AccountApi::Time(const ApiRequest& request)
{
    // The client reads the time stamp as a text.
    return {{"timestamp", std::to_string(request.Now())}};
}

nlohmann::json AccountApi::Register(const ApiRequest& request)
{
    const Account account = mAccounts.Register(request.App().appKey, request.App().currency, request.Now());
    return {{"userId", account.userId}};
}

nlohmann::json AccountApi::Login(const ApiRequest& request)
{
    const ServiceSettings settings = mSettings.Load();
    const Account& account = request.User();
    return {
        {"userId", account.userId},
        {"inBlackList", account.blocked},
        {"forceVersion", settings.forceVersion},
        {"updateUrl", settings.updateUrl},
        {"isCloseGlobalDraw", settings.closeGlobalDraw},
    };
}

nlohmann::json AccountApi::UserInfo(const ApiRequest& request)
{
    const ServiceSettings settings = mSettings.Load();
    const Account& account = request.User();
    return {
        {"inviteCode", account.inviteCode},
        {"fromInviteCode", account.fromInviteCode},
        {"inviteAmount", account.inviteAmount},
        {"inviteReward", account.inviteReward / Amount::kScale},
        {"appDataParamImg", settings.currencyImg},
        {"appDataParamName", settings.currencyName},
        {"dataKey", account.currency},
        {"inviteUrl", settings.InviteLink(account.inviteCode)},
        {"inviteRewardAmount", settings.inviteRewardAmount},
        {"fillInviteRewardAmount", settings.fillInviteRewardAmount},
    };
}

nlohmann::json AccountApi::Invite(const ApiRequest& request)
{
    // Codes are shown in capitals; accept them as typed, in any case, with stray spaces.
    std::string code = request.Text("fromInviteCode", 32);
    code.erase(std::remove_if(code.begin(), code.end(), [](unsigned char c) { return std::isspace(c); }),
        code.end());
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    if (code.empty()) {
        throw ApiFailure(ApiCode::BadRequest, "missing parameter: fromInviteCode");
    }
    const ServiceSettings settings = mSettings.Load();
    const auto result = mInvites.Accept(request.User().userId, code,
        Amount::Parse(settings.fillInviteRewardAmount).value_or(0),
        Amount::Parse(settings.inviteRewardAmount).value_or(0), request.Now(), request.Mark());
    switch (result) {
    case InviteStore::Result::Accepted:
        return nlohmann::json::object();
    case InviteStore::Result::OwnCode:
        throw ApiFailure(ApiCode::InviteOwnCode, "own invite code");
    case InviteStore::Result::AlreadyEntered:
        throw ApiFailure(ApiCode::InviteAlreadyEntered, "invite code already entered");
    case InviteStore::Result::UnknownCode:
        break;
    }
    throw ApiFailure(ApiCode::InviteUnknownCode, "unknown invite code");
}

} // namespace parkfuse::server
