// Driving the diamond outbox: each change sent once it is stored with its action, under its key,
// one at a time, and retried until the service has answered for it.
#include "game/backend/Pelmora.h"

#include "engine/net/IdempotencyKey.h"
#include "game/backend/BackendCode.h"
#include "game/backend/RetrySchedule.h"
#include "game/persistence/LocalCache.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <memory>
#include <optional>

namespace Vornhal {

void Pelmora::SyncData(double value, const std::string& source)
{
    if (!std::isfinite(value)) {
        spdlog::error("A diamond change that is not a number was not sent ({})", source);
        return;
    }
    mOutbox.Add(value, source, ProgressAccount());
    // Sent only once the entry is stored with the rest of its action: a change the device lost
    // in a kill never reaches the server.
    LocalCache::AfterCommit([this] { FlushOutbox(); });
}

void Pelmora::FlushOutbox()
{
    if (mSending || !LoginCertify || !Online())
        return;
    if (const DiamondOutbox::Change* front = mOutbox.Front())
        SendFront(*front);
}

void Pelmora::SendFront(const DiamondOutbox::Change& change)
{
    mSending = true;
    ++mSends;
    const std::int64_t now = GetTimestamp() + timediff;
    const bool repeat = RetrySchedule::Repeats(change.sentAt, now);
    std::string key = change.key;
    if (key.empty() && !repeat) {
        // An older version sent it without a key, and its query can no longer be repeated.
        spdlog::warn("Diamond change {} ({}) is sent again under a key; a send without one may have arrived",
                     change.value, change.source);
        key = mOutbox.AssignKey(change.seq);
    }
    const std::int64_t stamp = RetrySchedule::Stamp(change.sentAt, now);
    // Stored before it leaves: a resend after a kill then carries the same key (and, soon
    // after, is the same query).
    mOutbox.MarkSent(change.seq, stamp);
    RequestParams map = {{"dataKey", CurrencyKey()},
                         {"value", std::fabs(change.value)},
                         {"source", change.source},
                         {"type", std::string(change.value > 0 ? "increase" : "decrease")}};
    if (key.empty())
        map.emplace_back(SEQUENCE_PARAM, change.seq); // the older version's query, repeated exactly
    else
        map.emplace_back(std::string(parkfuse::net::IdempotencyKey::kParam), key);
    mForcedTimestamp = stamp;
    // For the account it was earned under, whoever is logged in now.
    const std::string params = ParamsFor(change.user.empty() ? mUserId : change.user, map);
    mForcedTimestamp.reset();
    const DiamondOutbox::Change sent = change;
    auto refused = std::make_shared<std::optional<std::int32_t>>();
    requestGet<ReqQuery>(
        "/api/extApi/sign/user/data/change", params,
        [this, sent](const ReqQuery&) {
            mSending = false;
            mChangeRetry.Answered();
            mOutbox.Delivered(sent.seq);
            QueryOrFlush();
        },
        [this, sent, refused](const std::optional<ResponseError>& error) {
            mSending = false;
            if (!error && *refused)
                ChangeRefused(sent, **refused);
            else
                ChangeFailed(sent, error.has_value());
        },
        [refused](std::int32_t code) { *refused = code; });
}

void Pelmora::ChangeFailed(const DiamondOutbox::Change& change, bool transport)
{
    if (IsDebug)
        spdlog::info("Diamond change {} ({}) waits: {}", change.value, change.source,
                     transport ? "the backend cannot be reached" : "the reply cannot be read");
    mChangeRetry.Failed();
}

void Pelmora::ChangeRefused(const DiamondOutbox::Change& change, std::int32_t code)
{
    if (code == BackendCode::Replayed) {
        // Its key (or its signed query) was served before: the first send arrived.
        mChangeRetry.Answered();
        mOutbox.Delivered(change.seq);
        QueryOrFlush();
        return;
    }
    if (code == BackendCode::StaleTimestamp) {
        // Our clock is off from the service's: the same key, stamped afresh after a new time sync.
        mOutbox.MarkSent(change.seq, 0);
        SyncTime();
        ChangeFailed(change, false);
        return;
    }
    if (BackendCode::Passing(code)) {
        ChangeFailed(change, false);
        return;
    }
    spdlog::warn("The backend refused the diamond change {} ({}) with code {}; it is dropped", change.value,
                 change.source, code);
    mChangeRetry.Answered();
    mOutbox.Dropped(change.seq);
    QueryOrFlush();
}

void Pelmora::QueryOrFlush()
{
    // The balance is read once the changes are through; until then they count as waiting.
    if (mOutbox.Count() == 0)
        QueryData(CurrencyKey(), nullptr);
    else
        FlushOutbox();
}

} // namespace Vornhal
