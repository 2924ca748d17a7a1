#pragma once

#include <cstdint>
#include <string_view>

namespace Vornhal {

// The shared enumerations. Reachable both as Vornhal::MoneyType and Vornhal::Types::MoneyType.
inline namespace Types {

enum class MoneyType : std::int32_t { Coin = 1, Diamond = 2, Skin = 3 };

enum class MissionType : std::int32_t { Daily = 1, Achievement = 2 };

enum class DailyType : std::int32_t {
    LoginTimes = 1,
    UpgradeTimes = 2,
    MergeTimes = 3,
    FillFull = 4,
    FiveFortunes = 5,
    BoxTimes = 6,
    BuyTimes = 7,
    RecycleTimes = 8,
    StickTimes = 9,
    VideoTimes = 10,
    EarnVideoTimes = 11,
    AchieveTimesToday = 12,
};

enum class AchievementType : std::int32_t { UnlockCar = 1, AchieveTimesTotal = 2 };

enum class PlaceType : std::int32_t { None = 0, Car = 1, Box = 2 };

enum class MoveResult : std::int32_t { Resume = 0, Move = 1, Exchange = 2, Merge = 3, Recycle = 4, Activate = 5 };

enum class LotteryType : std::int32_t { Free = 0, Video = 1, Pay = 2 };

enum class AssistantCondition : std::int32_t { Level = 1, Video = 2, Invite = 3 };

} // namespace Types

enum class DialogID : std::int32_t {
    Accelerate = 0,
    Lucky = 1,
    Mission = 2,
    Offline = 3,
    Reward = 4,
    Shop = 5,
    Upgrade = 6,
    Work = 7,
    Loading = 8,
    Cash = 9,
    FreeCoins = 10,
    Assistant = 11,
};

enum class RedTagID : std::int32_t { Mission = 0, Work = 1, Lucky = 2, Assistant = 3 };

enum class AudioId : std::int32_t {
    BGM = 0,
    Merge = 1,
    Mission = 2,
    Buy = 3,
    Speedup = 4,
    Lucky = 5,
    Activate = 6,
    Inactivate = 7,
    Coin = 8,
    Diamond = 9,
};

enum class LanguageCode : std::int32_t { None = 0, Chinese = 1, English = 2 };

// Client-side failures of backend requests, told apart from the backend's own (positive) codes.
enum class NetErrorCode : std::int32_t { NetworkError = -1, EmptyData = -2, AuthFailed = -3 };

// The member's own name ("Accelerate" for DialogID::Accelerate); "" for a value outside the enumeration.
std::string_view EnumName(DialogID id);
std::string_view EnumName(AudioId id);
std::string_view EnumName(LanguageCode code);

// Range checks for numbers read from data or storage.
bool IsMoneyType(std::int32_t value);
bool IsDailyType(std::int32_t value);
bool IsAchievementType(std::int32_t value);
bool IsAssistantCondition(std::int32_t value);

// The older enumeration group; only its MissionType is read (by the missions dialog).
namespace ItemDefine {
enum class MissionType : std::int32_t { Daily = 1, Achievement = 2 };
}

} // namespace Vornhal
