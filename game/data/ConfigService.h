#pragma once

#include "game/data/AssistantData.h"
#include "game/data/AwardsData.h"
#include "game/data/CheckinData.h"
#include "game/data/LevelData.h"
#include "game/data/LotteryData.h"
#include "game/data/TaskData.h"
#include "game/data/WorkData.h"
#include "game/foundation/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace Vornhal {

class LanguageData;

// Holds the data tables for the whole run; Load reads them once at start-up.
class ConfigService : public Singleton<ConfigService> {
public:
    // Car levels, awards, lucky wheel, work shifts, missions, sign-in, texts, assistants, in that
    // order. A missing asset leaves its table empty.
    void Load();

    // The "Data/AdsConfig" asset, read on the first call; none when it is missing.
    std::shared_ptr<const nlohmann::json> GetAdsConfig();

    LevelData levelData;
    AwardsData awardsData;
    LotteryData lotteryData;
    WorkData workData;
    TaskData taskData;
    CheckinData checkinData;
    LanguageData* languageData = nullptr; // the one text table, LanguageData::Instance()
    AssistantData assistantData;

private:
    std::shared_ptr<const nlohmann::json> adsConfig;
    bool mAdsConfigRead = false;
};

} // namespace Vornhal
