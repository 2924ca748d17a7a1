// The diamond balance: queried from the service, shown with what it has not counted yet.
#include "game/backend/Pelmora.h"

#include "game/foundation/NoticeEvent.h"
#include "game/persistence/LocalCache.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void Pelmora::QueryData(const std::string& key, std::function<void(double)> callback)
{
    if (!LoginCertify)
        return;
    // A balance may already hold a change whose confirmation has not come: such a reply is
    // not shown, and the query after the last confirmation brings the balance.
    const std::int64_t mark = mOutbox.QueryMark();
    const bool settled = !mSending;
    const std::int64_t sends = mSends;
    requestGet<ReqQuery>(
        "/api/extApi/sign/user/data/query", Params({{"dataKey", key}}),
        [this, key, callback, mark, settled, sends](const ReqQuery& reply) {
            if (callback)
                callback(reply.value);
            if (settled && sends == mSends)
                ApplyBalance(reply.value, mark, key);
        },
        nullptr);
}

void Pelmora::ApplyBalance(double value, std::int64_t mark, const std::string& key)
{
    if (key != CurrencyKey()) {
        CurrencyAmount = value;
        LocalCache::SetDouble(key, value);
        Emit(NoticeEvent::DiamondUpdate);
        return;
    }
    // A reply to a query sent before one that has answered already is older than what shows.
    if (!mOutbox.BalanceAnswered(mark))
        return;
    CurrencyAmount = value;
    StoreBalanceEstimate();
    Emit(NoticeEvent::DiamondUpdate);
}

void Pelmora::StoreBalanceEstimate()
{
    // What the player owns: the service's balance and what it has not counted yet, so an
    // offline start shows the same.
    LocalCache::SetDouble(CurrencyKey(), CurrencyAmount + mOutbox.Waiting(ProgressAccount()));
}

} // namespace Vornhal
