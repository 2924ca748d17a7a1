#pragma once

#include "game/data/Types.h"
#include "game/foundation/Singleton.h"

#include <map>

namespace Vornhal {

// Daily missions and sign-in. This first form holds only what the board reports to it, in
// memory: the day's event counters and the day's fullest board. Loading, storing and the
// missions themselves come with the missions service proper.
class MissionService : public Singleton<MissionService> {
public:
    // Adds 1 to today's counter of `dtype`.
    void CountDailyOnce(DailyType dtype);
    // Raises TodayMaxFill to the number of places now holding a car, when that is more.
    void CheckTodayMaxFill();

    int GetDailyCount(DailyType dtype) const;
    int TodayMaxFill() const { return _TodayMaxFill; }

private:
    std::map<int, int> _ProgressRecords;
    int _TodayMaxFill = 0;
};

} // namespace Vornhal
