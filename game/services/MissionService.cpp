#include "game/services/MissionService.h"

#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"

namespace Vornhal {

void MissionService::CountDailyOnce(DailyType dtype) { ++_ProgressRecords[static_cast<int>(dtype)]; }

int MissionService::GetDailyCount(DailyType dtype) const
{
    const auto it = _ProgressRecords.find(static_cast<int>(dtype));
    return it == _ProgressRecords.end() ? 0 : it->second;
}

void MissionService::CheckTodayMaxFill()
{
    const int places = GameConfig::Instance().TotalPlaces;
    if (_TodayMaxFill >= places)
        return;
    int cars = 0;
    for (int place = 0; place < places; ++place) {
        const GameData::CarData* car = PlayService::Instance()->GetCarData(place);
        cars += car != nullptr && car->GetPlaceType() == PlaceType::Car;
    }
    _TodayMaxFill = std::max(_TodayMaxFill, cars);
}

} // namespace Vornhal
