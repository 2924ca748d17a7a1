#pragma once

#include "game/data/Types.h"

#include <array>
#include <string_view>

namespace Vornhal {

// Resource paths of the game's assets, and the sound name of each AudioId.
class ResourceDefine {
public:
    ResourceDefine() = delete;

    static constexpr std::string_view GameConfigPath = "Data/GameConfig";
    static constexpr std::string_view LevelDataPath = "Data/LevelData";
    static constexpr std::string_view AwardsDataPath = "Data/AwardsData";
    static constexpr std::string_view CheckinDataPath = "Data/CheckinData";
    static constexpr std::string_view LotteryDataPath = "Data/LotteryData";
    static constexpr std::string_view TaskDataPath = "Data/TaskData";
    static constexpr std::string_view WorkDataPath = "Data/WorkData";
    static constexpr std::string_view CashDataPath = "Data/CashData";     // not loaded by the game
    static constexpr std::string_view InviteDataPath = "Data/InviteData"; // not loaded by the game
    static constexpr std::string_view LanguageDataPath = "Data/LanguageData";
    static constexpr std::string_view AssistantDataPath = "Data/AssistantData";
    static constexpr std::string_view AdsConfigPath = "Data/AdsConfig";
    static constexpr std::string_view SpriteGrayPath = "Materials/SpriteGray";
    static constexpr std::string_view RedTagPath = "Prefabs/Notice/Red Tag";
    static constexpr std::string_view MessagePath = "Prefabs/Notice/Message Manager";

    // Indexed by AudioId; Buy and Coin share a sound.
    static constexpr std::array<std::string_view, 10> AudioPath = {
        "bgm", "001", "002", "Coin", "004", "Lucky", "Activate", "Inactivate", "Coin", "Diamond",
    };

    // The sound name of `id`; "" for a value outside the enumeration.
    static constexpr std::string_view GetAudioPath(AudioId id)
    {
        const auto index = static_cast<std::size_t>(id);
        return index < AudioPath.size() ? AudioPath[index] : std::string_view{};
    }
};

} // namespace Vornhal
