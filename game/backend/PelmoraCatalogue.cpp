// The cash-out catalogue, invitations, remote ad accounts, cross-promotion and sharing.
#include "game/backend/Pelmora.h"

#include "game/ads/AdsManager.h"
#include "game/backend/DeviceHelper.h"
#include "game/data/Texts.h"
#include "game/display/MessageManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"

#include <algorithm>

namespace Vornhal {

// Once a list has been stored the callback runs inside this call, before it returns; otherwise it
// runs when the reply arrives. It is not called when there is no login or the reply has no list,
// so a caller cannot wait on it.
void Pelmora::GetProducts(OnData<std::vector<RespProduct>> callback)
{
    if (!LoginCertify)
        return;
    if (mProducts) {
        if (callback)
            callback(*mProducts);
        return;
    }
    requestGet<ReqProducts>(
        "/api/extApi/h5/products", Params({{"dataKey", CurrencyKey()}}),
        [this, callback](const ReqProducts& reply) {
            if (!reply.list)
                return;
            mProducts = reply.list;
            // Stable, so products of equal cost keep the service's order: costs 500, 100, 500
            // become 100, then the first 500, then the second.
            std::stable_sort(mProducts->begin(), mProducts->end(),
                             [](const RespProduct& a, const RespProduct& b) { return a.cost < b.cost; });
            // Rebuilt after the sort, so that index i here names the product at index i of
            // mProducts.
            mProductNames.clear();
            for (const auto& product : *mProducts)
                mProductNames.push_back(product.name);
            if (callback)
                callback(*mProducts);
        },
        nullptr);
}

// Works like GetProducts: one stored list answers later calls at once, without another request.
void Pelmora::GetCountries(OnData<std::vector<RespCountry>> callback)
{
    if (!LoginCertify)
        return;
    if (mCountries) {
        if (callback)
            callback(*mCountries);
        return;
    }
    requestGet<RespCountries>(
        "/api/extApi/h5/countries", Bare(),
        [this, callback](const RespCountries& reply) {
            // A reply without a list leaves mCountries unset, so the next call asks again. An
            // empty list is stored and answers from then on.
            if (!reply.list)
                return;
            mCountries = reply.list;
            // The sort key is a text: "10" comes before "9".
            std::stable_sort(mCountries->begin(), mCountries->end(),
                             [](const RespCountry& a, const RespCountry& b) { return a.weigh < b.weigh; });
            if (callback)
                callback(*mCountries);
        },
        nullptr);
}

// The code is written to UserInfo only after the service has accepted it. Then onsuccess runs,
// before the new balance has been asked for, so it still sees the old amount.
void Pelmora::InputInitor(const std::string& fromInviteCode, Action onsuccess, OnError onerror)
{
    if (!LoginCertify)
        return;
    requestGet<ReqEmpty>(
        "/api/extApi/h5/invite", Params({{"fromInviteCode", fromInviteCode}}),
        [this, fromInviteCode, onsuccess](const ReqEmpty&) {
            UserInfo.fromInviteCode = fromInviteCode;
            if (onsuccess)
                onsuccess();
            QueryData(CurrencyKey(), nullptr); // the service credits the reward
        },
        onerror);
}

// Both outcomes end in LoadAds, so a failed request or an empty list still starts the ads, with
// mAdsConfig as it was.
void Pelmora::GetAdsList()
{
    requestGet<RespAdsList>(
        "/api/extApi/new/switchAds", Bare(),
        [this](const RespAdsList& reply) {
            if (reply.AdsList && !reply.AdsList->empty()) {
                // Starts from an empty list, so entries of an earlier reply do not mix with the
                // new ones.
                mAdsConfig.emplace();
                for (const auto& entry : *reply.AdsList)
                    mAdsConfig->emplace_back(entry);
            }
            LoadAds();
        },
        [this](const std::optional<ResponseError>&) { LoadAds(); });
}

void Pelmora::LoadAds()
{
    if (AdsManager* ads = AdsManager::Instance())
        ads->Load(mAdsConfig);
}

// The notice goes out after any successful reply, also one with an empty list, which leaves the
// earlier placements in place. A failed request sends no notice.
void Pelmora::GetRecommendList()
{
    requestGet<RespRecommendList>(
        "/api/extApi/new/mutualPush", Bare(),
        [this](const RespRecommendList& reply) {
            if (reply.list && !reply.list->empty()) {
                mRecommends.emplace();
                for (const auto& placement : *reply.list) {
                    if (!placement)
                        continue;
                    if (placement->ads.size() > 1)
                        std::stable_sort(placement->ads.begin(), placement->ads.end(),
                                         [](const Recommend& a, const Recommend& b) { return a.weigh < b.weigh; });
                    // Entries stay in the order sent, which GetRecommends relies on for its
                    // default. Positions "a", "b", "a" give two entries, and the second "a" is
                    // left out.
                    const bool known = std::any_of(mRecommends->begin(), mRecommends->end(),
                                                   [&](const auto& entry) { return entry.first == placement->position; });
                    if (!known) // one placement per name: the first one sent
                        mRecommends->emplace_back(placement->position, placement);
                }
            }
            if (NotificationCenter* center = NotificationCenter::Instance())
                center->Emit(NoticeEvent::GotRecommends);
        },
        nullptr);
}

// Null stands for no placements, an unknown name or a placement without ads. With no place given
// only the first placement is looked at, even if it is empty and a later one has ads. The result
// shares its object with mRecommends, so a change made through it shows everywhere.
std::shared_ptr<RespRecommend> Pelmora::GetRecommends(const std::optional<std::string>& place) const
{
    if (!mRecommends || mRecommends->empty())
        return nullptr;
    if (!place) {
        const auto& first = mRecommends->front().second;
        return first->ads.empty() ? nullptr : first;
    }
    for (const auto& [name, placement] : *mRecommends)
        if (name == *place)
            return placement->ads.empty() ? nullptr : placement;
    return nullptr;
}

// Nothing waits for the outcome: both callbacks are null, and each call reports a count of one.
void Pelmora::RecordRecommend(std::int64_t id, const std::string& op)
{
    requestGet<ReqEmpty>("/api/extApi/new/mutualPushCount",
                         Params({{"mp_id", id}, {"type", op}, {"num", std::int32_t{1}}}), nullptr, nullptr);
}

std::string Pelmora::ShareText(const RespUserInfo& info)
{
    return TrFormat("Join my team to claim gifts, enter invitation code {0} to receive your luxury rewards. "
                    "Download link {1}",
                    info.inviteCode, info.inviteUrl);
}

void Pelmora::Share()
{
    NaviteShare("Share", ShareText(UserInfo));
}

void Pelmora::NaviteShare(const std::string& /*title*/, const std::string& content)
{
    // A desktop has no share sheet: the text goes to the clipboard, and a toast says so.
    DeviceHelper::CopyToClipboard(content);
    // The copy is done by now, so without a message manager only the toast is missing.
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopMessage(SHARE_TOAST);
}

} // namespace Vornhal
