/*
 * Keeps the player's level, tutorial flag and login and exit times in LocalCache, and turns time
 * spent away into owed coins. Load fills the members from the store and ends with CheckLogin,
 * which needs the old login time. CheckOfflineEarn then measures from the exit stamp that OnFrame
 * keeps renewing, and PayOfflineEarn moves the debt to the wallet. Load has to come before
 * CheckOfflineEarn, which relies on both _LastExit and _Level.
 */
#include "game/services/PlayerService.h"

#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/ItemService.h"

#include <algorithm>

namespace Vornhal {

namespace {

// Text that does not parse gives the fallback too, so a damaged entry counts as a missing one.
DateTime StoredDate(std::string_view key, DateTime fallback)
{
    const std::string text = LocalCache::GetString(key, fallback.ToText());
    return DateTime::Parse(text).value_or(fallback);
}

} // namespace

void PlayerService::Load()
{
    _Level = LocalCache::GetInt(LocalCache::Level, 1);
    _GuideTrack = LocalCache::GetInt(LocalCache::GuideTrack, 0);
    _LastLogin = StoredDate(LocalCache::LastLogin, TimeHelper::StartTime());
    // With no stamp stored the present time stands in, so a fresh profile starts with next to no
    // time away.
    _LastExit = StoredDate(LocalCache::LastExit, TimeHelper::NowDate());
    mOfflineEarn = std::max<std::int64_t>(0, LocalCache::GetLong(OFFLINE_EARN_KEY, 0));
    mLoaded = true;
    CheckLogin();
}

void PlayerService::SetLevel(int value)
{
    _Level = value;
    LocalCache::SetInt(LocalCache::Level, value);
}

void PlayerService::CheckLogin()
{
    const DateTime now = TimeHelper::NowDate();
    // _LastLogin keeps the previous login, as the new time goes to the store alone; a second call
    // in the same run compares against the same old date.
    mIsFirstLoginToday = TimeHelper::NotSameDay(_LastLogin, now);
    LocalCache::SetString(LocalCache::LastLogin, now.ToText());
}

void PlayerService::CheckOfflineEarn()
{
    CheckOfflineEarn(PlayService::IsDisposed() ? 0.0 : PlayService::Instance()->SingleEarnSpeed());
}

void PlayerService::CheckOfflineEarn(double singleEarnSpeed)
{
    const double away = TimeHelper::NowDate().SecondsSince(_LastExit);
    if (!(away > GameConfig::Instance().OffineEarnTime))
        return;
    const bool high = _Level >= OFFLINE_HIGH_LEVEL;
    const std::int64_t cap = high ? OFFLINE_CAP_HIGH : OFFLINE_CAP_LOW;
    const double rate = static_cast<double>(high ? OFFLINE_RATE_HIGH : OFFLINE_RATE_LOW);
    // Level 10, 20000 s away, 100 coins per second: paid is capped at 14400 and 0.3 * 100 * 14400
    // gives 432000. At level 16 the same absence gives 0.15 * 100 * 10800 = 162000.
    const std::int64_t paid = std::min(static_cast<std::int64_t>(away), cap);
    const auto earned = static_cast<std::int64_t>(rate * (singleEarnSpeed * static_cast<double>(paid)));
    // The time away turns into owed coins: stored as one with a new exit stamp, so that a kill
    // before the dialog pays neither loses them nor reckons the same time again.
    StoreTransaction action;
    mOfflineEarn += std::max<std::int64_t>(0, earned);
    LocalCache::SetLong(OFFLINE_EARN_KEY, mOfflineEarn);
    _LastExit = TimeHelper::NowDate();
    LocalCache::SetString(LocalCache::LastExit, _LastExit.ToText());
    action.Commit();
}

bool PlayerService::PayOfflineEarn(int rate)
{
    const std::int64_t earn = mOfflineEarn;
    if (earn <= 0)
        return false;
    StoreTransaction action;
    mOfflineEarn = 0;
    LocalCache::SetLong(OFFLINE_EARN_KEY, 0);
    if (ItemService* wallet = ItemService::Instance())
        wallet->AddCoins(static_cast<double>(earn) * rate, true);
    action.Commit();
    return true;
}

bool PlayerService::GuidePassed() const
{
    return (_Level > 1 ? 1 : 0) >= TotalGuideStep && _GuideTrack > 0;
}

void PlayerService::CompletedGuideTrack()
{
    if (_GuideTrack > 0)
        return;
    _GuideTrack = 1;
    LocalCache::SetInt(LocalCache::GuideTrack, _GuideTrack);
    if (auto* center = NotificationCenter::Instance())
        center->Emit(NoticeEvent::GuidePassed);
}

void PlayerService::OnFrame(float dt)
{
    // Before Load the stored exit time is still unread: stamping it would lose the time away.
    if (!mLoaded)
        return;
    exitCount -= dt;
    if (exitCount > 0)
        return;
    exitCount = EXIT_INTERVAL;
    // Stamped one interval ahead, to about when the next stamp is due, so that seconds played
    // between two stamps do not count as time away.
    _LastExit = TimeHelper::NowDate().AddSeconds(EXIT_INTERVAL);
    LocalCache::SetString(LocalCache::LastExit, _LastExit.ToText());
}

} // namespace Vornhal
