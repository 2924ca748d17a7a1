/*
 * Turns a progress snapshot into one signed POST and sorts its answer into an outcome for the
 * caller. Body, base and key are fixed when the upload is made, so a repeat carries the same
 * digest and key. The request goes out either with callbacks or with a bounded wait, and both ways
 * judge the service's codes by the same rule.
 */
#include "game/backend/CloudUpload.h"

#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/IdempotencyKey.h"
#include "engine/net/Sha256.h"
#include "game/backend/BackendCode.h"
#include "game/backend/HttpHelper.h"
#include "game/backend/Pelmora.h"
#include "game/persistence/ProgressSnapshot.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Vornhal {

namespace {

using Protocol = parkfuse::net::CloudSaveProtocol;

constexpr std::int64_t kTooLarge = 413; // HTTP status

} // namespace

CloudUpload CloudUpload::Of(Pelmora& client, const ProgressSnapshot& snapshot, std::int64_t base, bool aside)
{
    CloudUpload upload;
    upload.body = snapshot.ToText();
    upload.savedAt = snapshot.savedAt;
    upload.base = base;
    upload.aside = aside;
    upload.key = client.NewRequestKey();
    return upload;
}

CloudUpload::Outcome CloudUpload::Judge(std::int32_t code)
{
    // Codes with an outcome of their own come first; of the rest, a passing one asks for the same
    // upload again and any other ends it.
    if (code == BackendCode::Replayed)
        return Outcome::Known;
    if (code == BackendCode::SaveOlder)
        return Outcome::Older;
    if (code == BackendCode::StaleTimestamp)
        return Outcome::Restamp;
    return BackendCode::Passing(code) ? Outcome::Again : Outcome::Refused;
}

std::string CloudUpload::Target(const Pelmora& client) const
{
    const RequestParams params = {{std::string(Protocol::kDigestParam), parkfuse::net::Sha256::Hex(body)},
                                  {std::string(Protocol::kInstallParam), client.InstallId()},
                                  {std::string(Protocol::kBaseParam), base},
                                  {std::string(Protocol::kAsideParam), std::string(aside ? "1" : "0")},
                                  {std::string(parkfuse::net::IdempotencyKey::kParam), key}};
    return client.ParamsFor(client.GetUserId(), params);
}

void CloudUpload::Send(Pelmora& client, std::function<void(const Result&)> done) const
{
    // Shared by two callbacks: one leaves the service's code here, the other judges it. Zero means
    // no code came, so the outcome is Again.
    auto refused = std::make_shared<std::int32_t>(0);
    client.requestPost<RespCloudSave>(
        std::string(Protocol::kUploadPath), Target(client), body,
        [done](const RespCloudSave& reply) { done({Outcome::Stored, reply, 0}); },
        [done, refused](const std::optional<ResponseError>& error) {
            // A body past the front's bound is refused before the service sees it: sent again it
            // would be refused again.
            if (error && error->errCode == kTooLarge)
                done({Outcome::Refused, {}, static_cast<std::int32_t>(kTooLarge)});
            else
                done({*refused != 0 ? Judge(*refused) : Outcome::Again, {}, *refused});
        },
        [refused](std::int32_t code) { *refused = code; });
}

CloudUpload::Result CloudUpload::SendNow(Pelmora& client, double seconds) const
{
    // An empty Result has the outcome Again, so being offline, a failed transfer or an unreadable
    // reply leaves the upload open to a repeat.
    if (!client.Online())
        return {};
    const auto response = HttpHelper::PostAndWait(
        client.apiHost + std::string(Protocol::kUploadPath) + "?" + Target(client), body, seconds);
    // Tested before the general status check, which would turn this final refusal into Again.
    if (response.failure.empty() && response.status == kTooLarge)
        return {Outcome::Refused, {}, static_cast<std::int32_t>(kTooLarge)};
    if (!response.failure.empty() || response.status != 200)
        return {};
    ReqContainer<RespCloudSave> container;
    if (!ReadContainer(nlohmann::json::parse(response.body, nullptr, false), container))
        return {};
    if (container.code != 0)
        return {Judge(container.code), {}, container.code};
    return {Outcome::Stored, container.data, 0};
}

} // namespace Vornhal
