/*
 * Brings a cloud save into the local store in two separate steps. Fetch asks the service for a
 * save, parses it and hands it on as a Pending without touching the store; Apply later writes that
 * Pending in a single transaction and returns the progress it replaced. The caller holds the
 * Pending in between.
 */
#include "game/backend/CloudRestore.h"

#include "engine/app/Application.h"
#include "engine/net/CloudSaveProtocol.h"
#include "engine/prefs/PrefStore.h"
#include "game/backend/BackendCode.h"
#include "game/backend/CloudSave.h"
#include "game/backend/CloudSaveRecord.h"
#include "game/backend/Pelmora.h"
#include "game/data/Texts.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <memory>

namespace Vornhal {

namespace {

using Protocol = parkfuse::net::CloudSaveProtocol;

} // namespace

void CloudRestore::Fetch(Pelmora& client, const std::string& userId, std::int64_t saveId, Fetched done)
{
    RequestParams params = {{std::string(Protocol::kInstallParam), client.InstallId()}};
    if (saveId != 0)
        params.emplace_back(std::string(Protocol::kSaveIdParam), saveId);
    // The refusal code and the failure arrive in separate callbacks. This shared value carries the
    // code between them, so that an unknown save is told apart from other failures; it stays 0
    // when no code came.
    auto refused = std::make_shared<std::int32_t>(0);
    client.requestGet<RespCloudSave>(
        std::string(Protocol::kFetchPath), client.ParamsFor(userId, params),
        [done, userId, signedIn = client.GetUserId()](const RespCloudSave& reply) {
            std::string why;
            auto save = ProgressSnapshot::Parse(reply.save, why);
            if (!save) {
                spdlog::warn("Cloud save {} cannot be restored: {}", reply.saveId, why);
                done(std::nullopt, TrFormat("The cloud save cannot be restored. {0}", Tr(why)));
                return;
            }
            Pending pending;
            pending.save = std::move(*save);
            pending.saveId = reply.saveId;
            // Compared with the account signed in when the request was made. Another account's id
            // is kept, and Apply switches to it; an empty id leaves the account alone.
            if (userId != signedIn)
                pending.userId = userId;
            done(std::move(pending), "");
        },
        [done, refused](const std::optional<ResponseError>&) {
            done(std::nullopt, *refused == BackendCode::UnknownSave ? CloudSave::NO_SAVE : CloudSave::NO_SERVER);
        },
        [refused](std::int32_t code) { *refused = code; });
}

std::optional<ProgressSnapshot> CloudRestore::Apply(const Pending& pending, const ProgressSnapshot::Keys& deviceKeys,
                                                    std::int64_t now)
{
    engine::PrefStore* store = LocalCache::Store();
    if (store == nullptr)
        return std::nullopt;
    StoreTransaction change;
    // Taken before ApplyTo changes the entries, or the copy kept aside would hold the restored
    // save itself.
    ProgressSnapshot replaced = ProgressSnapshot::Take(*store, deviceKeys, now);
    pending.save.ApplyTo(*store, deviceKeys);
    if (!pending.userId.empty())
        store->SetString(Pelmora::USER_ID_KEY, pending.userId);
    // Later uploads then name this save as their base, and the upload interval runs from the time
    // it was saved.
    CloudSaveRecord record;
    record.base = pending.saveId;
    record.lastUploadAt = pending.save.savedAt;
    record.Store();
    LocalCache::SetString(CloudSave::ASIDE_KEY, nlohmann::json{{"keptAt", now},
                                                               {"reason", "restore"},
                                                               {"save", replaced.ToText()}}
                                                    .dump());
    if (!change.Commit()) {
        spdlog::error("The cloud save {} could not be written; the progress stays as it was", pending.saveId);
        return std::nullopt;
    }
    spdlog::info("Restored cloud save {} ({} entries)", pending.saveId, pending.save.entries.size());
    return replaced;
}

} // namespace Vornhal
