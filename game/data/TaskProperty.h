#pragma once

#include <string>

namespace Vornhal {

// One daily mission (id below 1999) or achievement (id 2000 and above).
struct TaskProperty {
    int id = 0;
    int taskType = 0;       // MissionType
    int achieveType = 0;    // DailyType for daily rows, AchievementType for achievements
    int achieveValue = 0;   // target
    int awardsType = 0;     // MoneyType
    float awardsValue = 0;
    std::string desc;       // language key; "{0}" stands for achieveValue

    // Sort key of the mission lists, ascending: collectable (10) before unfinished (100) before
    // received (1000), each group by the id's last three digits. `received` and `currentValue` are the
    // mission service's (IsTaskReceived, GetTaskValue).
    int SortIndex(bool received, int currentValue) const
    {
        int group = received ? 1000 : (currentValue < achieveValue ? 100 : 10);
        return group + id % 1000;
    }
};

} // namespace Vornhal
