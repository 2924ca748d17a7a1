/*
 * Runs lottery spins and work shifts and keeps their state in the store, so that both survive a
 * restart. A spin has two halves: StartLottery draws and books the prize, and PayOwedPrize later
 * clears the booking and credits it, called from PayLottery, the next spin or Load. A shift is an
 * id plus a start text: DoWork writes them, RewardWork sets the id to -1 and pays. Both amounts
 * are computed with a scale taken from the player's level, which OnLevelUpdate refreshes. Load
 * uses the player, notification and item services, so they must exist by then.
 */
#include "game/services/MainService.h"

#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/ItemService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <string>

namespace Vornhal {

namespace {
// The id -1 fails the "above 0" test of IsWorking, so a store without a record starts with no
// shift running.
constexpr const char* NO_WORK = R"({"id":-1,"record":""})";
}

void MainService::Load()
{
    mLuckyTimes = LocalCache::GetInt(LocalCache::LuckyTimes, 0);
    std::vector<std::string> errors;
    mCurrentWork = GameData::Work::Load(LocalCache::GetString(LocalCache::WorkRecord, NO_WORK), errors);
    for (const auto& error : errors)
        spdlog::warn("Stored work record: {}", error);

    auto* notices = NotificationCenter::Instance();
    const NoticeHandler onLevel{this, &MainService::OnLevelUpdate};
    notices->Off(NoticeEvent::LevelUpdate, onLevel); // a second Load registers once
    notices->On(NoticeEvent::LevelUpdate, onLevel);
    // Called directly because the scales are needed before any level notice arrives; otherwise
    // both would stay at 1 until the next one.
    OnLevelUpdate({});

    // PlayerService must have settled this flag before Load runs, or yesterday's spin count would
    // carry over.
    if (PlayerService::Instance()->mIsFirstLoginToday) {
        mLuckyTimes = 0;
        LocalCache::SetInt(LocalCache::LuckyTimes, mLuckyTimes);
    }

    LoadOwedPrize();
    if (mOwedPrize) {
        spdlog::info("A spin of an earlier run still owed its prize {}; paid now", mOwedPrize->id);
        PayOwedPrize(-1);   // no dialog: the start-up has no scene to show it in
    }
}

void MainService::LoadOwedPrize()
{
    mOwedPrize.reset();
    const std::string text = LocalCache::GetString(OWED_PRIZE_KEY, "");
    if (text.empty())
        return;
    // With exceptions switched off, malformed text gives a discarded value, which then fails the
    // is_object test below.
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object() || !record.contains("id") || !record.at("id").is_number_integer()
        || !record.contains("type") || !record.at("type").is_number_integer() || !record.contains("value")
        || !record.at("value").is_number()) {
        spdlog::error("The stored prize of a spin cannot be read; it is dropped");
        // Clearing the text keeps the same unreadable record from being reported again at the next
        // start.
        LocalCache::SetString(OWED_PRIZE_KEY, "");
        return;
    }
    mOwedPrize = BookedPrize{record.at("id").get<int>(), record.at("type").get<int>(), record.at("value").get<double>()};
}

// Mirrors mOwedPrize into the store; the empty string stands for "nothing owed", which
// LoadOwedPrize reads as no record.
void MainService::StoreOwedPrize()
{
    LocalCache::SetString(OWED_PRIZE_KEY,
        mOwedPrize ? nlohmann::json{{"id", mOwedPrize->id}, {"type", mOwedPrize->type}, {"value", mOwedPrize->value}}.dump()
                   : std::string());
}

void MainService::PayOwedPrize(float popdouble)
{
    if (!mOwedPrize)
        return;
    // Copied first, because the reset below destroys the booking while its id, type and amount are
    // still needed for the credit.
    const BookedPrize prize = *mOwedPrize;
    StoreTransaction action;
    // Clearing the booking and crediting the prize belong to one transaction; stored apart, a stop
    // between them could pay the prize twice or lose it.
    mOwedPrize.reset();
    StoreOwedPrize();
    ItemService::Instance()->AddReward(static_cast<MoneyType>(prize.type), prize.value,
        PRIZE_SOURCE + std::to_string(prize.id), true, popdouble);
    action.Commit();
}

void MainService::PayLottery() { PayOwedPrize(0); }

std::optional<double> MainService::OwedPrize() const
{
    return mOwedPrize ? std::optional(mOwedPrize->value) : std::nullopt;
}

// Returns the value of the first pair whose key reaches the level, so the pairs must be sorted by
// rising key. With pairs (10, 2) and (20, 3), level 10 gives 2, level 11 gives 3 and level 21
// gives the fallback.
int MainService::ScaleFor(int level, const std::vector<PairInt>& pairs, int fallback)
{
    // Each pair reads "up to level key, multiply by value".
    for (const auto& pair : pairs)
        if (pair.key >= level)
            return pair.value;
    return fallback;
}

void MainService::OnLevelUpdate(const NoticeArgs& /*args*/)
{
    const int level = PlayerService::Instance()->Level();
    const auto& config = GameConfig::Instance();
    mWorkScale = ScaleFor(level, config.WorkRewardScale, 1);
    // The work scale is the fallback here, so it must be computed first; a level beyond the last
    // lottery pair then uses the work multiplier.
    mLuckyScale = ScaleFor(level, config.LotteryRewardScale, mWorkScale);
}

bool MainService::HasFreeLuckyTimes() const { return mLuckyTimes < GameConfig::Instance().TotalLuckyTimes; }

const LotteryProperty* MainService::StartLottery(LotteryType ltype)
{
    // A prize still owed (a spin whose strip never stopped) is paid before the next is booked.
    PayOwedPrize(-1);
    StoreTransaction action;
    // Spins bought with diamonds never use up the daily allowance.
    if (ltype != LotteryType::Pay) {
        // The count is raised without testing the allowance; HasFreeLuckyTimes is the check to
        // make before calling.
        ++mLuckyTimes;
        LocalCache::SetInt(LocalCache::LuckyTimes, mLuckyTimes);
        NotificationCenter::Instance()->Emit(NoticeEvent::UpdateRedTag, {RedTagID::Lucky});
    }
    // Counts spins of every type, bought ones included, towards the daily mission.
    MissionService::Instance()->CountDailyOnce(DailyType::StickTimes);
    const LotteryProperty* prize = ConfigService::Instance()->lotteryData.GetRandomProperty();
    if (prize != nullptr) {
        // The amount is fixed at booking, so a level gained before the strip stops does not change
        // what is paid.
        mOwedPrize = BookedPrize{prize->id, prize->awardsType, static_cast<double>(prize->GetReward(mLuckyScale))};
        StoreOwedPrize();
    }
    // When no prize was drawn, the used spin and the mission count are still committed and nothing
    // is owed.
    action.Commit();
    return prize;
}

const WorkProperty* MainService::CurrentWorkProperty() const
{
    return IsWorking() ? mCurrentWork.GetProperty(ConfigService::Instance()->workData) : nullptr;
}

std::optional<double> MainService::WorkElapsedSeconds() const
{
    if (!IsWorking())
        return std::nullopt;
    const auto start = mCurrentWork.GetRecord();
    if (!start)
        return std::nullopt;
    return TimeHelper::NowDate().SecondsSince(*start);
}

bool MainService::HasWorkReward() const
{
    const WorkProperty* work = CurrentWorkProperty();
    const auto elapsed = WorkElapsedSeconds();
    // The duration is in minutes: for 30, the reward is ready after more than 1800 seconds, and
    // exactly 1800 is not enough.
    return work != nullptr && elapsed && *elapsed > work->duration * 60.0;
}

void MainService::DoWork(int id)
{
    mCurrentWork.id = id;
    mCurrentWork.record = TimeHelper::NowDate().ToText();
    SaveWorkRecord();
    // The payload is a zero-based index from the last three digits of the id: 2003 % 1000 - 1
    // gives 2.
    NotificationCenter::Instance()->Emit(NoticeEvent::OpenWork, {std::int32_t{id % 1000 - 1}});
}

void MainService::RewardWork()
{
    if (!IsWorking())
        return;
    // The id and the row are both read before the id becomes -1; after that, CurrentWorkProperty
    // returns null and the shift would end unpaid.
    const int id = mCurrentWork.id;
    const WorkProperty* work = CurrentWorkProperty();
    // The shift's end and its pay are stored as one: a shift pays once.
    StoreTransaction action;
    mCurrentWork.id = -1;
    SaveWorkRecord();
    if (work != nullptr)
        ItemService::Instance()->AddReward(static_cast<MoneyType>(work->awardsType),
            static_cast<double>(work->GetAward(mWorkScale)), "Add_Work_" + std::to_string(id), true, 0);
    else
        // A stored shift the table no longer has: end it unpaid rather than keep it running for ever.
        spdlog::warn("Work {} is not in the work table; the shift ends without a reward", id);
    action.Commit();
    // Uses the saved id, since the record no longer holds it, and is sent for an unpaid shift too,
    // because that one has ended as well.
    NotificationCenter::Instance()->Emit(NoticeEvent::CloseWork, {std::int32_t{id % 1000 - 1}});
}

void MainService::SaveWorkRecord() { LocalCache::SetString(LocalCache::WorkRecord, mCurrentWork.Save()); }

} // namespace Vornhal
