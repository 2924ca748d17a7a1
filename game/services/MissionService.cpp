/*
 * Tracks daily missions, achievements and the sign-in cycle, and pays their rewards through
 * ItemService. Progress comes from several places, among them the counters raised by
 * CountDailyOnce, the highest number of cars seen on the board today and the player's level.
 * HasRewardOfType compares progress with the goals in the task table, and RewardMission records a
 * mission as collected and credits it. Load must come after PlayerService and the board are ready,
 * since it reads the first-login flag and counts parked cars. The setters write memory and store
 * together, so the two stay in step.
 */
#include "game/services/MissionService.h"

#include "game/data/CarData.h"
#include "game/data/CheckinData.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/ItemService.h"
#include "game/board/PlayService.h"
#include "game/services/PlayerService.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace Vornhal {

void MissionService::Load()
{
    _TodayMaxFill = LocalCache::GetInt(LocalCache::TodayMaxFill, 0);
    _MissionTimes = LocalCache::GetInt(LocalCache::MissionTimes, 0);
    _SignTimes = LocalCache::GetInt(LocalCache::SignTimes, 0);

    const std::string epoch = TimeHelper::StartTime().ToText();
    const std::string lastSign = LocalCache::GetString(LocalCache::LastSign, epoch);
    if (auto parsed = DateTime::Parse(lastSign))
        _LastSign = *parsed;
    else {
        spdlog::warn("Stored last sign-in \"{}\" is not a date; read as never", lastSign);
        _LastSign = TimeHelper::StartTime();
    }
    // The flag itself is not stored; it is derived from the date here, and TakeSign raises it.
    mSignedToday = !TimeHelper::NotSameDay(_LastSign, TimeHelper::NowDate());

    _ReceivedRecords = LocalCache::GetList<int>(LocalCache::TaskRecord);
    _ProgressRecords = LocalCache::GetDictionary<int, int>(LocalCache::TodayRecord);

    if (PlayerService::Instance()->mIsFirstLoginToday) {
        // Collected achievements stay collected; the day's missions start over.
        std::erase_if(_ReceivedRecords, [](int id) { return id < ACHIEVEMENT_ID; });
        // The emptied records are saved right away; otherwise a second start on the same day, no
        // longer the first login, would load yesterday's progress again.
        _ProgressRecords.clear();
        SaveReceivedRecord();
        SaveTodayProgress();
        SetTodayMaxFill(0);
    }
    // Runs after the reset, so cars already parked count towards the new day's maximum.
    CheckTodayMaxFill();
}

void MissionService::CountDailyOnce(DailyType dtype)
{
    // A missing entry is created as 0, so the first event of the day gives 1.
    ++_ProgressRecords[static_cast<int>(dtype)];
    SaveTodayProgress();
}

// Records the most cars parked at one time today. The value only rises here: with a maximum of 6,
// finding 4 cars changes nothing and finding 8 stores 8. Once it equals the number of places, the
// board is no longer scanned.
void MissionService::CheckTodayMaxFill()
{
    const int places = GameConfig::Instance().TotalPlaces;
    if (_TodayMaxFill >= places)
        return;
    auto* board = PlayService::Instance();
    int cars = 0;
    for (int place = 0; place < places; ++place) {
        const GameData::CarData* occupant = board->GetCarData(place);
        // A place may be occupied by something other than a car, which does not count as filled
        // here.
        if (occupant != nullptr && occupant->GetPlaceType() == PlaceType::Car)
            ++cars;
    }
    if (cars > _TodayMaxFill)
        SetTodayMaxFill(cars);
}

int MissionService::GetTaskValue(int taskType, int achieveType) const
{
    // The meaning of achieveType depends on taskType: it is a DailyType for daily missions, and
    // for every other task type it is read as an AchievementType.
    if (taskType == static_cast<int>(MissionType::Daily))
        return GetDailyValue(static_cast<DailyType>(achieveType));
    return GetAchievementValue(static_cast<AchievementType>(achieveType));
}

int MissionService::GetDailyValue(DailyType dtype) const
{
    switch (dtype) {
    case DailyType::LoginTimes:
        return 1;
    case DailyType::FillFull:
        return _TodayMaxFill;
    case DailyType::FiveFortunes:
        return 0; // nothing counts it
    case DailyType::AchieveTimesToday:
        // Collected missions of both kinds share one list, so the id limit picks out those to
        // count.
        return static_cast<int>(
            std::count_if(_ReceivedRecords.begin(), _ReceivedRecords.end(), [](int id) { return id < DAILY_ID_LIMIT; }));
    case DailyType::UpgradeTimes:
    case DailyType::MergeTimes:
    case DailyType::BoxTimes:
    case DailyType::BuyTimes:
    case DailyType::RecycleTimes:
    case DailyType::StickTimes:
    case DailyType::VideoTimes:
    case DailyType::EarnVideoTimes:
        return GetDailyCount(dtype);
    }
    // Reached when the number cast to DailyType matches no case; such a mission shows no progress.
    return 0;
}

int MissionService::GetDailyCount(DailyType dtype) const
{
    // Uses find because operator[] would insert an entry, which a const method cannot do; a type
    // not yet counted today reads as 0.
    const auto it = _ProgressRecords.find(static_cast<int>(dtype));
    return it == _ProgressRecords.end() ? 0 : it->second;
}

int MissionService::GetAchievementValue(AchievementType atype) const
{
    switch (atype) {
    case AchievementType::AchieveTimesTotal:
        return _MissionTimes;
    case AchievementType::UnlockCar:
        // The player's level serves as the progress value for this achievement.
        return PlayerService::Instance()->Level();
    }
    return 0;
}

bool MissionService::IsTaskReceived(int id) const
{
    return std::find(_ReceivedRecords.begin(), _ReceivedRecords.end(), id) != _ReceivedRecords.end();
}

int MissionService::SortIndex(const TaskProperty& mission) const
{
    return mission.SortIndex(IsTaskReceived(mission.id), CurrentValue(mission));
}

bool MissionService::HasRewardOfType(int taskType) const
{
    // Type 0 matches all missions. One uncollected mission at its goal is enough, and equality
    // counts, so 5 of 5 is ready.
    for (const auto& mission : ConfigService::Instance()->taskData.TaskProperties())
        if ((taskType == 0 || mission.taskType == taskType) && !IsTaskReceived(mission.id)
            && CurrentValue(mission) >= mission.achieveValue)
            return true;
    return false;
}

bool MissionService::HasMissionReward() const { return HasRewardOfType(0); }
bool MissionService::HasDailyReward() const { return HasRewardOfType(static_cast<int>(MissionType::Daily)); }
bool MissionService::HasAchieveReward() const { return HasRewardOfType(static_cast<int>(MissionType::Achievement)); }

void MissionService::RewardMission(const TaskProperty& mission)
{
    // The record, the count and the reward are stored as one: a mission pays once.
    StoreTransaction action;
    // Recorded before the credit, so listeners to the balance notice sent inside AddReward already
    // find this mission collected. The caller picks a finished, uncollected mission; neither
    // condition is tested here.
    _ReceivedRecords.push_back(mission.id);
    SaveReceivedRecord();
    // Daily missions and achievements both raise this total, which the AchieveTimesTotal
    // achievement reads and the daily reset leaves alone.
    SetMissionTimes(_MissionTimes + 1);
    // The final 0.1 opens the reward dialog a tenth of a second later, while the credit itself is
    // immediate.
    ItemService::Instance()->AddReward(static_cast<MoneyType>(mission.awardsType), mission.awardsValue,
        "Add_Mission_" + std::to_string(mission.id), true, 0.1f);
    action.Commit();
}

void MissionService::TakeSign()
{
    // The sign-in and its reward are stored as one.
    StoreTransaction action;
    mSignedToday = true;
    SetSignTimes(_SignTimes + 1);
    SaveSignRecord();
    // Maps the running count, already raised above, to rows 0 to 6: the first sign-in gives row 0,
    // the seventh row 6 and the eighth row 0 again.
    const int row = (_SignTimes - 1) % 7;
    const CheckinProperty* day = ConfigService::Instance()->checkinData.GetCheckinProperty(row);
    if (day == nullptr) {
        spdlog::error("The sign-in table has no row {}; nothing is paid", row);
        // The sign-in is still committed, so the day counts as signed even though no row pays.
        action.Commit();
        return;
    }
    // The -1 credits without opening the reward dialog, and the source label uses the row's own
    // day number, not the computed index.
    ItemService::Instance()->AddReward(static_cast<MoneyType>(day->awardsType), day->awardsValue,
        "Add_Sign_" + std::to_string(day->day), true, -1);
    action.Commit();
}

void MissionService::SetMissionTimes(int value)
{
    _MissionTimes = value;
    LocalCache::SetInt(LocalCache::MissionTimes, value);
}

void MissionService::SetTodayMaxFill(int value)
{
    _TodayMaxFill = value;
    LocalCache::SetInt(LocalCache::TodayMaxFill, value);
}

void MissionService::SetSignTimes(int value)
{
    _SignTimes = value;
    LocalCache::SetInt(LocalCache::SignTimes, value);
}

void MissionService::SaveReceivedRecord() { LocalCache::SetList(LocalCache::TaskRecord, _ReceivedRecords); }

void MissionService::SaveTodayProgress() { LocalCache::SetDictionary(LocalCache::TodayRecord, _ProgressRecords); }

void MissionService::SaveSignRecord()
{
    // Memory and store receive the same moment; Load parses the text back to decide whether today
    // is already signed.
    _LastSign = TimeHelper::NowDate();
    LocalCache::SetString(LocalCache::LastSign, _LastSign.ToText());
}

} // namespace Vornhal
