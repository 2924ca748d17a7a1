#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PrefStore;
}

namespace Vornhal {

// The only way the game stores its progress: typed values under fixed key names, in the engine's
// preference store with the key replaced by its MD5 hex and the value by the Base64 of its AES
// cipher text (EncryptHelper). Every write is committed before it returns, or inside a
// StoreTransaction together with the others of its action. Main thread only.
//
// Reads give the caller's default for a key never written. A stored value that cannot be
// decrypted (not Base64, not whole blocks, another key) or whose JSON does not parse also reads as
// the default, logs one line naming the key, and is left as it is. A stored number whose text
// does not parse reads as 0; one out of the range of its type ("nan", "inf", an integer too
// long) reads as the default with one line. Floats and doubles are written in the general form
// (0.5, 100000, 1.5E+20: 7 and 15 significant digits), all numbers in the "C" form whatever the
// locale; a shortest round-trip text ("1e+05") of older stores still reads.
class LocalCache {
public:
    LocalCache() = delete;

    static constexpr std::string_view Coins = "Coins";
    static constexpr std::string_view Diamonds = "Diamonds";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view LoginTimes = "LoginTimes";
    static constexpr std::string_view LastLogin = "LastLogin";
    static constexpr std::string_view TodayVideoTimes = "TodayVideoTimes";
    static constexpr std::string_view TotalVideoTimes = "TotalVideoTimes";
    static constexpr std::string_view EarnRecord = "EarnRecord";
    static constexpr std::string_view Cars = "Cars";
    static constexpr std::string_view EffectiveCars = "EffectiveCars";
    static constexpr std::string_view SpeedUpRest = "SpeedUpRest";
    static constexpr std::string_view LuckyTimes = "LuckyTimes";
    static constexpr std::string_view SignTimes = "SignTimes";
    static constexpr std::string_view LastSign = "LastSign";
    static constexpr std::string_view TaskRecord = "TaskRecord";
    static constexpr std::string_view MissionTimes = "MissionTimes";
    static constexpr std::string_view TodayRecord = "TodayRecord";
    static constexpr std::string_view TodayMaxFill = "TodayMaxFill";
    static constexpr std::string_view TodayFiveFortunes = "TodayFiveFortunes";
    static constexpr std::string_view PurchaseRecords = "PurchaseRecords";
    static constexpr std::string_view WorkIndex = "WorkIndex";
    static constexpr std::string_view WorkRecord = "WorkRecord";
    static constexpr std::string_view PlayerName = "PlayerName";
    static constexpr std::string_view HeadURL = "HeadURL";
    static constexpr std::string_view InviteCode = "InviteCode";
    static constexpr std::string_view Invitor = "Invitor";
    static constexpr std::string_view CashRecord = "CashRecord";
    static constexpr std::string_view WeChatName = "WeChatName";
    static constexpr std::string_view EarnList = "EarnList";
    static constexpr std::string_view VideoTimes = "VideoTimes";
    static constexpr std::string_view LastExit = "LastExit";
    static constexpr std::string_view GuideTrack = "GuideTrack";
    static constexpr std::string_view Intimacy = "Intimacy";
    static constexpr std::string_view Skin = "Skin";
    static constexpr std::string_view AssistantRecord = "AssistantRecord";
    static constexpr std::string_view FlowerAmount = "FlowerAmount";
    static constexpr std::string_view SkillRecord = "SkillRecord";

    static int GetInt(std::string_view key, int defaultValue);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static double GetDouble(std::string_view key, double defaultValue);
    static void SetInt(std::string_view key, int value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);

    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);

    // JSON collections: a list as an array, a dictionary as an object named by the keys' decimal
    // text. Made for the element types the game stores: int lists; int -> int, int -> long and
    // int -> text dictionaries.
    template <class T>
    static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValue = {});
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& value);
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view key, const std::map<K, V>& defaultValue = {});
    template <class K, class V>
    static void SetDictionary(std::string_view key, const std::map<K, V>& value);

    // Runs `action` once the values written so far are stored: at once, or after the commit of
    // the StoreTransaction open now; never when that rolls back. For what must not leave the
    // device before its record is stored (a request about a stored change).
    static void AfterCommit(std::function<void()> action);

    // The store the values go to: the preference store of the application the services run in,
    // unless one is set here (null: back to that).
    static void UseStore(engine::PrefStore* store);
    static engine::PrefStore* Store();
};

} // namespace Vornhal
