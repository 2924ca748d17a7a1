#pragma once

#include <array>
#include <string_view>

namespace Vornhal {

// The names of every notice of the event bus; each value equals its name. The payload of each
// (see the emitter) is given beside it.
struct NoticeEvent {
    NoticeEvent() = delete;

    static constexpr std::string_view CoinUpdate = "CoinUpdate";           // none, or [coins (double)]
    static constexpr std::string_view DiamondUpdate = "DiamondUpdate";     // none, or [diamonds (double)]
    static constexpr std::string_view LevelUpdate = "LevelUpdate";         // none
    static constexpr std::string_view BuyCar = "BuyCar";                   // [place (int32), level or award id (int32)]
    static constexpr std::string_view MoveCar = "MoveCar";                 // never emitted
    static constexpr std::string_view RecycleCar = "RecycleCar";           // never emitted
    static constexpr std::string_view MergeCar = "MergeCar";               // never emitted
    static constexpr std::string_view CarEarn = "CarEarn";                 // never emitted
    static constexpr std::string_view RandomBox = "RandomBox";             // never emitted
    static constexpr std::string_view OpenRandomBox = "OpenRandomBox";     // [place (int32), award record]
    static constexpr std::string_view SpeedupUpdate = "SpeedupUpdate";     // none
    static constexpr std::string_view JumpLevel = "JumpLevel";             // [place (int32)]
    static constexpr std::string_view MissionSort = "MissionSort";         // [task type (int32)]
    static constexpr std::string_view SelectWorkItem = "SelectWorkItem";   // [row index (int32)]
    static constexpr std::string_view OpenWork = "OpenWork";               // [work index (int32)]
    static constexpr std::string_view CloseWork = "CloseWork";             // [work index (int32)]
    static constexpr std::string_view UpdateRedTag = "UpdateRedTag";       // [RedTagID]
    static constexpr std::string_view PlayRewardEffect = "PlayRewardEffect"; // never emitted
    static constexpr std::string_view ShowRewardEffect = "ShowRewardEffect"; // never emitted
    static constexpr std::string_view CancelEffectiveCar = "CancelEffectiveCar"; // [place (int32)]
    static constexpr std::string_view HideReward = "HideReward";           // none
    static constexpr std::string_view GuidePassed = "GuidePassed";         // none
    static constexpr std::string_view PelmoraUserInfo = "PelmoraUserInfo"; // none
    static constexpr std::string_view MissionUpdate = "MissionUpdate";     // [MissionType (int32)]
    static constexpr std::string_view GotRecommends = "GotRecommends";     // none
    static constexpr std::string_view AssistantUpdate = "AssistantUpdate"; // none
    static constexpr std::string_view FlowerAmountUpdate = "FlowerAmountUpdate"; // none

    static constexpr std::array<std::string_view, 27> All = {
        CoinUpdate,      DiamondUpdate,  LevelUpdate,      BuyCar,           MoveCar,
        RecycleCar,      MergeCar,       CarEarn,          RandomBox,        OpenRandomBox,
        SpeedupUpdate,   JumpLevel,      MissionSort,      SelectWorkItem,   OpenWork,
        CloseWork,       UpdateRedTag,   PlayRewardEffect, ShowRewardEffect, CancelEffectiveCar,
        HideReward,      GuidePassed,    PelmoraUserInfo,  MissionUpdate,    GotRecommends,
        AssistantUpdate, FlowerAmountUpdate,
    };
};

} // namespace Vornhal
