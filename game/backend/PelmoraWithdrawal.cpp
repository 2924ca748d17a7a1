// Withdrawals: each under an idempotency key, kept until the service has answered for sure.
#include "game/backend/Pelmora.h"

#include "engine/net/IdempotencyKey.h"
#include "game/backend/BackendCode.h"

#include <memory>

namespace Vornhal {

void Pelmora::BuyProduct(std::int64_t productId, std::int64_t countryId, const std::string& phone,
                         const std::string& email, Action onsuccess, OnError onerror)
{
    if (!LoginCertify)
        return;
    if (mWithdrawal && !mWithdrawal->Same(productId, countryId, phone, email)) {
        // One at a time: the one on its way may have been charged, and is answered first.
        SendWithdrawal();
        if (onerror)
            onerror(std::nullopt);
        return;
    }
    if (!mWithdrawal) {
        // Stored with its key before it leaves: a restart sends the same withdrawal again.
        mWithdrawal = PendingWithdrawal{mOutbox.NextKey(), productId, countryId, phone, email, 0};
        mWithdrawal->Store();
    }
    mWithdrawalDone = std::move(onsuccess);
    mWithdrawalFailed = std::move(onerror);
    mWithdrawalRetry.Answered();
    SendWithdrawal();
}

void Pelmora::SendWithdrawal()
{
    if (!mWithdrawal || mWithdrawing || !LoginCertify || !Online())
        return;
    mWithdrawing = true;
    PendingWithdrawal& pending = *mWithdrawal;
    const std::int64_t stamp = RetrySchedule::Stamp(pending.sentAt, GetTimestamp() + timediff);
    if (stamp != pending.sentAt) {
        pending.sentAt = stamp;
        pending.Store();
    }
    const RequestParams map = {{"productId", pending.productId},
                               {"countryId", pending.countryId},
                               {"phone", pending.phone},
                               {"email", pending.email},
                               {std::string(parkfuse::net::IdempotencyKey::kParam), pending.key}};
    mForcedTimestamp = stamp;
    const std::string params = Params(map);
    mForcedTimestamp.reset();
    auto refused = std::make_shared<std::optional<std::int32_t>>();
    requestGet<ReqEmpty>(
        "/api/extApi/h5/withdraw", params,
        [this](const ReqEmpty&) {
            mWithdrawing = false;
            WithdrawalAnswered(true);
        },
        [this, refused](const std::optional<ResponseError>& error) {
            mWithdrawing = false;
            if (!error && *refused)
                WithdrawalRefused(**refused);
            else
                mWithdrawalRetry.Failed(); // lost or unreadable: it may have been charged
        },
        [refused](std::int32_t code) { *refused = code; });
}

void Pelmora::WithdrawalRefused(std::int32_t code)
{
    if (code == BackendCode::Replayed) {
        WithdrawalAnswered(true); // an earlier send was charged
        return;
    }
    if (code == BackendCode::StaleTimestamp && mWithdrawal) {
        mWithdrawal->sentAt = 0;
        mWithdrawal->Store();
        SyncTime();
    }
    if (code == BackendCode::StaleTimestamp || BackendCode::Passing(code)) {
        mWithdrawalRetry.Failed();
        return;
    }
    WithdrawalAnswered(false);
}

void Pelmora::WithdrawalAnswered(bool charged)
{
    mWithdrawalRetry.Answered();
    mWithdrawal.reset();
    PendingWithdrawal::Clear();
    const Action done = std::move(mWithdrawalDone);
    const OnError failed = std::move(mWithdrawalFailed);
    mWithdrawalDone = nullptr;
    mWithdrawalFailed = nullptr;
    if (!charged) {
        if (failed)
            failed(std::nullopt);
        return;
    }
    QueryData(CurrencyKey(), nullptr); // the service has charged the balance
    if (done)
        done();
}

} // namespace Vornhal
