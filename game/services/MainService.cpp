/*
 * Runs two rewards whose state survives a restart: the count of wheel spins used today and the
 * current work shift. Load restores both, subscribes to level changes and needs PlayerService
 * loaded first, as it reads the level and the first-login flag. A shift goes from DoWork, which
 * stamps the start, through HasWorkReward, which compares the time passed, to RewardWork, which
 * clears the id and pays through ItemService.
 */
#include "game/services/MainService.h"

#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/services/ItemService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Vornhal {

namespace {
// The id of -1 fails the id > 0 test in IsWorking, so a player with no stored record starts idle.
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
    // Called directly so both scales fit the loaded level without waiting for the next level-up.
    OnLevelUpdate({});

    if (PlayerService::Instance()->mIsFirstLoginToday) {
        mLuckyTimes = 0;
        LocalCache::SetInt(LocalCache::LuckyTimes, mLuckyTimes);
    }
}

// The first pair whose key reaches the level wins, so the pairs have to be in ascending key order.
// With {5, 2} and {10, 3}, level 5 gives 2, level 7 gives 3 and level 11 gives the fallback.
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
    // Set before the lucky scale, which falls back to it when the level is past the last lottery
    // pair.
    mWorkScale = ScaleFor(level, config.WorkRewardScale, 1);
    mLuckyScale = ScaleFor(level, config.LotteryRewardScale, mWorkScale);
}

bool MainService::HasFreeLuckyTimes() const { return mLuckyTimes < GameConfig::Instance().TotalLuckyTimes; }

const LotteryProperty* MainService::StartLottery(LotteryType ltype)
{
    // Spins bought with diamonds never use up the daily allowance.
    if (ltype != LotteryType::Pay) {
        ++mLuckyTimes;
        LocalCache::SetInt(LocalCache::LuckyTimes, mLuckyTimes);
        NotificationCenter::Instance()->Emit(NoticeEvent::UpdateRedTag, {RedTagID::Lucky});
    }
    MissionService::Instance()->CountDailyOnce(DailyType::StickTimes);
    return ConfigService::Instance()->lotteryData.GetRandomProperty();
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
    // The duration is in minutes: a 10-minute shift is ready once more than 600 seconds have
    // passed.
    return work != nullptr && elapsed && *elapsed > work->duration * 60.0;
}

void MainService::DoWork(int id)
{
    mCurrentWork.id = id;
    mCurrentWork.record = TimeHelper::NowDate().ToText();
    SaveWorkRecord();
    // The index is the id's last three digits counted from 0: 1003 % 1000 - 1 gives 2.
    NotificationCenter::Instance()->Emit(NoticeEvent::OpenWork, {std::int32_t{id % 1000 - 1}});
}

void MainService::RewardWork()
{
    if (!IsWorking())
        return;
    const int id = mCurrentWork.id;
    // Looked up while the id is still set; once it is -1, CurrentWorkProperty returns null and
    // nothing would be paid.
    const WorkProperty* work = CurrentWorkProperty();
    // The shift's end is stored before the pay, so a kill in between never pays twice.
    mCurrentWork.id = -1;
    SaveWorkRecord();
    if (work != nullptr)
        ItemService::Instance()->AddReward(static_cast<MoneyType>(work->awardsType),
            static_cast<double>(work->GetAward(mWorkScale)), "Add_Work_" + std::to_string(id), true, 0);
    else
        // A stored shift the table no longer has: end it unpaid rather than keep it running for ever.
        spdlog::warn("Work {} is not in the work table; the shift ends without a reward", id);
    NotificationCenter::Instance()->Emit(NoticeEvent::CloseWork, {std::int32_t{id % 1000 - 1}});
}

void MainService::SaveWorkRecord() { LocalCache::SetString(LocalCache::WorkRecord, mCurrentWork.Save()); }

} // namespace Vornhal
