#pragma once

#include "game/data/TaskProperty.h"
#include "game/data/Types.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/Singleton.h"

#include <map>
#include <vector>

namespace Vornhal {

// Daily missions and achievements of the task table, the day's event counters and the seven-day
// sign-in. Daily state is reset when the game loads on a new day; everything is stored at once.
class MissionService : public Singleton<MissionService> {
public:
    // Ids below this are daily missions; achievements start at ACHIEVEMENT_ID.
    static constexpr int DAILY_ID_LIMIT = 1999;
    static constexpr int ACHIEVEMENT_ID = 2000;

    // Reads everything, resets the day on the first start of a new day, then checks the board's
    // fullness. Called by the start-up after the board and the lucky wheel.
    void Load();

    // Adds one to today's counter of that event and stores the counters.
    void CountDailyOnce(DailyType dtype);
    // Raises TodayMaxFill to the cars now parked on the board, once it is below every place.
    void CheckTodayMaxFill();

    // Progress of a mission: the daily value for taskType 1, else the achievement value.
    int GetTaskValue(int taskType, int achieveType) const;
    int GetDailyValue(DailyType dtype) const;
    // Today's counter of that event, 0 when it never happened today.
    int GetDailyCount(DailyType dtype) const;
    int GetAchievementValue(AchievementType atype) const;
    int CurrentValue(const TaskProperty& mission) const { return GetTaskValue(mission.taskType, mission.achieveType); }
    bool IsTaskReceived(int id) const;
    // Sort key of the mission lists (collectable, unfinished, received).
    int SortIndex(const TaskProperty& mission) const;

    // Some mission of the table (daily only, achievements only) is complete and not collected.
    bool HasMissionReward() const;
    bool HasDailyReward() const;
    bool HasAchieveReward() const;

    // Pays a mission (reward dialog 0.1 s later) and records it as collected. The caller checks
    // that it is complete and not collected yet.
    void RewardMission(const TaskProperty& mission);
    // Today's sign-in: pays the next day of the cycle without a dialog. Only while !mSignedToday.
    void TakeSign();

    int MissionTimes() const { return _MissionTimes; }
    void SetMissionTimes(int value);
    int TodayMaxFill() const { return _TodayMaxFill; }
    void SetTodayMaxFill(int value);
    int SignTimes() const { return _SignTimes; }
    void SetSignTimes(int value);
    // The 0-based day of the cycle that the next sign-in claims.
    int SignIndex() const { return _SignTimes % 7; }
    DateTime LastSign() const { return _LastSign; }
    const std::vector<int>& ReceivedRecords() const { return _ReceivedRecords; }
    // Today's counters by DailyType number.
    const std::map<int, int>& ProgressRecords() const { return _ProgressRecords; }

    void SaveReceivedRecord();
    void SaveTodayProgress();
    // Stamps the sign-in with the present time and stores it.
    void SaveSignRecord();

    bool mSignedToday = false;

private:
    // The first table mission of that type (0: any) that is complete and not collected.
    bool HasRewardOfType(int taskType) const;

    std::vector<int> _ReceivedRecords;
    std::map<int, int> _ProgressRecords;
    int _MissionTimes = 0;
    int _TodayMaxFill = 0;
    int _SignTimes = 0;
    DateTime _LastSign;
};

} // namespace Vornhal
