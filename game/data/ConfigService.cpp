/*
 * Fills the tables in one pass and fetches the ads asset separately, on demand. The text table is
 * borrowed from the LanguageData singleton, while the others are held by value.
 */
#include "game/data/ConfigService.h"

#include "game/data/AssetReader.h"
#include "game/data/LanguageData.h"
#include "game/data/ResourceDefine.h"

namespace Vornhal {

void ConfigService::Load()
{
    levelData = ReadTable<LevelData>(ResourceDefine::LevelDataPath);
    awardsData = ReadTable<AwardsData>(ResourceDefine::AwardsDataPath);
    lotteryData = ReadTable<LotteryData>(ResourceDefine::LotteryDataPath);
    workData = ReadTable<WorkData>(ResourceDefine::WorkDataPath);
    taskData = ReadTable<TaskData>(ResourceDefine::TaskDataPath);
    checkinData = ReadTable<CheckinData>(ResourceDefine::CheckinDataPath);
    // The text table is the shared LanguageData instance, read afresh by its loader.
    LanguageData::Destroy();
    // This pointer dangles after any later LanguageData::Destroy, until Load runs again.
    languageData = &LanguageData::Instance();
    assistantData = ReadTable<AssistantData>(ResourceDefine::AssistantDataPath);
}

std::shared_ptr<const nlohmann::json> ConfigService::GetAdsConfig()
{
    // A flag, not the pointer, marks the read as done, so a missing asset is requested only once.
    if (!mAdsConfigRead) {
        mAdsConfigRead = true;
        adsConfig = App().Resources().Json(ResourceDefine::AdsConfigPath);
    }
    return adsConfig;
}

} // namespace Vornhal
