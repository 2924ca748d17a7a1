#include "server/api/RecoveryApi.h"

#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/RecoveryCode.h"
#include "server/api/ApiFailure.h"
#include "server/console/PasswordHash.h"

#include <nlohmann/json.hpp>

namespace parkfuse::server {
namespace {

using Protocol = net::CloudSaveProtocol;

// Compared against when no code has the selector, so that a miss takes as long as a wrong secret.
const std::string& StandInHash()
{
    static const std::string hash = PasswordHash::Make(net::RecoveryCode::Generate());
    return hash;
}

} // namespace

void RecoveryApi::AddRoutes(ApiRouter& router)
{
    using Access = ApiRouter::Access;
    router.Add(std::string(Protocol::kNewCodePath), {Access::User, true, ApiRouter::Bind(this, &RecoveryApi::NewCode)});
    // Public: the computer that asks knows no account yet. Refused codes leave no mark, so the
    // code of a lost reply may be typed again.
    router.Add(std::string(Protocol::kRecoverPath), {Access::Public, false, ApiRouter::Bind(this, &RecoveryApi::Recover)});
}

nlohmann::json RecoveryApi::NewCode(const ApiRequest& request)
{
    // Selectors are 40 random bits: a draw that meets another account's is drawn again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::string code = net::RecoveryCode::Generate();
        const std::string hash = PasswordHash::Make(net::RecoveryCode::Secret(code));
        if (mCodes.Replace(request.User().userId, net::RecoveryCode::Selector(code), hash, request.Now(),
                request.Mark())) {
            return {{"code", net::RecoveryCode::Format(code)}};
        }
    }
    throw ApiFailure(ApiCode::Internal, "no free recovery code");
}

nlohmann::json RecoveryApi::Recover(const ApiRequest& request)
{
    const std::string address(request.Peer());
    if (mCodes.Failures(address, request.Now()) >= RecoveryCodeStore::kMaxFailures) {
        throw ApiFailure(ApiCode::RecoveryLimited, "too many wrong recovery codes; try again later");
    }
    const auto code = net::RecoveryCode::Normalize(request.Text(Protocol::kCodeParam, net::RecoveryCode::kMaxTyped));
    if (!code) {
        Wrong(request);
    }
    const auto found = mCodes.Find(net::RecoveryCode::Selector(*code));
    const bool matches = PasswordHash::Verify(net::RecoveryCode::Secret(*code), found ? found->hash : StandInHash());
    if (!found || !matches) {
        Wrong(request);
    }
    // A code answers only to the application its account belongs to.
    const auto account = mAccounts.Find(found->userId);
    if (!account || !ApiRouter::AccountBelongsToSigningApp(*account, request.App())) {
        Wrong(request);
    }
    return {{"userId", account->userId}};
}

void RecoveryApi::Wrong(const ApiRequest& request)
{
    mCodes.Failed(request.Peer(), request.Now());
    throw ApiFailure(ApiCode::WrongRecoveryCode, "wrong recovery code");
}

} // namespace parkfuse::server
