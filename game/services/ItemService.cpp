/*
 * Keeps the coin and diamond balances and turns prices and rewards into stored changes, notices,
 * toasts and dialogs. Coins live in memory after Load and are written through SetCoins, while
 * diamonds are looked up on each read, from the backend link first and the store second. Spending
 * goes through CostMoney, which tests the balance before it subtracts; AddReward credits by
 * currency and then decides when the reward dialog appears. Load has to run before the first coin
 * read, or the balance reads as 0.
 */
#include "game/services/ItemService.h"

#include "game/data/GameConfig.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimmerManager.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/BackendLink.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace Vornhal {

namespace {

void Emit(std::string_view name, const NoticeArgs& payload = {})
{
    // Without a notification center the notice is dropped, so a balance change does not depend on
    // one existing.
    if (auto* center = NotificationCenter::Instance())
        center->Emit(name, payload);
}

void Toast(std::string_view text)
{
    if (auto* messages = MessageManager::Instance())
        messages->PopMessage(text);
}

void PopReward(MoneyType rtype, double value, const std::string& source)
{
    // The dialog manager is looked up when the dialog is due, not when a delayed one is scheduled.
    if (auto* dialogs = DialogManager::Instance())
        dialogs->PopDialog(DialogID::Reward, {rtype, value, source});
}

} // namespace

void ItemService::Load()
{
    _Coins = LocalCache::GetDouble(LocalCache::Coins, static_cast<double>(GameConfig::Instance().DefaultCoinAmount));
}

void ItemService::SetCoins(double value)
{
    _Coins = value;
    LocalCache::SetDouble(LocalCache::Coins, value);
    Emit(NoticeEvent::CoinUpdate);
}

std::string ItemService::CurrencyKey() { return GameConfig::Instance().PelmoraCurrency; }

double ItemService::Diamonds() const
{
    // An amount of 0 from the link still counts as an answer, since the test is whether the
    // optional holds a value.
    if (auto amount = BackendLink::CertifiedAmount())
        return *amount;
    return LocalCache::GetDouble(CurrencyKey(), 0);
}

void ItemService::SetDiamonds(double value) { LocalCache::SetDouble(CurrencyKey(), value); }

void ItemService::AddCoins(double amount, bool notify)
{
    // NaN or infinity added once would spoil the balance for later sums, so it is stopped before
    // anything is written.
    if (!std::isfinite(amount)) {
        spdlog::error("AddCoins refused a non-finite amount");
        return;
    }
    SetCoins(Coins() + amount);
    if (notify)
        Emit(NoticeEvent::CoinUpdate, {Coins()});
}

void ItemService::AddDiamonds(double amount, const std::string& source, bool notify)
{
    if (!std::isfinite(amount)) {
        spdlog::error("AddDiamonds refused a non-finite amount ({})", source);
        return;
    }
    // The balance and its outbox entry are stored as one: the server hears of every change shown.
    StoreTransaction change;
    SetDiamonds(Diamonds() + amount);
    BackendLink::SyncData(static_cast<float>(amount), source);
    change.Commit();
    if (notify)
        Emit(NoticeEvent::DiamondUpdate, {Diamonds()});
}

bool ItemService::CheckCoin(double amount, bool message)
{
    // Equality passes, so a balance of 100 covers a price of 100; a NaN amount compares false and
    // counts as not covered.
    if (amount <= Coins())
        return true;
    if (message)
        Toast("Coins are not enought!");
    return false;
}

bool ItemService::CheckDiamond(double amount, bool message)
{
    if (amount <= Diamonds())
        return true;
    if (message)
        Toast("Diamonds are not enought!");
    return false;
}

bool ItemService::CheckMoney(MoneyType type, double amount, bool message)
{
    switch (type) {
    case MoneyType::Diamond:
        return CheckDiamond(amount, message);
    case MoneyType::Coin:
        return CheckCoin(amount, message);
    default:
        return false;
    }
}

bool ItemService::CostMoney(MoneyType type, double amount, const std::string& source, bool message)
{
    // A negative price would pay the player for buying; refuse it rather than credit.
    if (!(amount >= 0)) {
        // The negated test also catches NaN, which a plain "amount < 0" would let through; a price
        // of 0 is accepted.
        spdlog::error("CostMoney refused the amount {} ({})", amount, source);
        return false;
    }
    switch (type) {
    case MoneyType::Diamond: {
        if (!CheckDiamond(amount, message))
            return false;
        StoreTransaction change;
        SetDiamonds(Diamonds() - amount);
        BackendLink::SyncData(-static_cast<float>(amount), source);
        change.Commit();
        // Sent after Commit, so listeners run once the spend is complete.
        Emit(NoticeEvent::DiamondUpdate, {Diamonds()});
        return true;
    }
    // Coins have no backend entry, so the source label plays no part in this branch, and SetCoins
    // sends the notice itself.
    case MoneyType::Coin:
        if (!CheckCoin(amount, message))
            return false;
        SetCoins(Coins() - amount);
        return true;
    default:
        return false;
    }
}

void ItemService::AddReward(MoneyType rtype, double value, const std::string& source, bool notify, float popdouble)
{
    if (rtype == MoneyType::Diamond)
        AddDiamonds(value, source, notify);
    else if (rtype == MoneyType::Coin)
        AddCoins(value, notify);
    // For example, -1 credits without a dialog, 0 shows it at once and 0.1 shows it a tenth of a
    // second later.
    if (popdouble <= -1)
        return;
    if (popdouble > 0) {
        // The lambda copies source because the caller's string may be gone when the timer fires.
        // The credit above has already happened, so the delay affects the dialog alone.
        if (auto* timer = TimmerManager::Instance())
            timer->CallDelay(popdouble, [rtype, value, source] { PopReward(rtype, value, source); });
        return;
    }
    PopReward(rtype, value, source);
}

} // namespace Vornhal
