#pragma once

#include "game/data/LazyInstance.h"
#include "game/data/PairInt.h"
#include "game/data/Types.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vornhal {

// The single tuning record, read from "Data/GameConfig". A field the asset does not set keeps the
// initial value given here.
class GameConfig {
public:
    bool _isTest = false;          // 测试模式
    bool _UseGoogle = true;        // 使用谷歌登陆

    // 后台配置 / 统计平台: identities and keys. They come from settings, never from the asset.
    std::string PelmoraAppId;
    std::string PelmoraKey;
    std::string PelmoraCurrency;
    std::string UmengAppId;

    LanguageCode Language = LanguageCode::English;
    int DefaultFlowerAmount = 10;
    int VideoFlowerAmount = 20;
    int TotalPlaces = 12;
    int FirstRandomBoxInterval = 60;   // seconds
    int RandomBoxInterval = 900;       // seconds
    int DiamondBuyDifference = 2;
    int CoinBuyDifference = 4;
    float MaxLevel = 25;
    float EarnInterval = 3;            // seconds
    int SpeedUpCostDiamond = 2000;
    int SpeedUpDurationUseDiamond = 120;  // seconds
    int SpeedUpDurationVideo = 120;       // seconds
    int TotalLuckyTimes = 10;
    int FreeLuckyTimes = 2;
    int LuckyCostDiamond = 1000;
    int OffineEarnTime = 300;          // seconds
    float PriceScaleFirst = 1.07f;
    float PriceScaleSecond = 1.175f;
    float MoneyToDiamondRate = 150000;
    std::int64_t DefaultCoinAmount = 1000000;
    std::int64_t MaxEffectiveAmount = 6;
    std::vector<PairInt> WorkRewardScale = {{10, 1}, {12, 20}, {15, 30}, {20, 100}, {25, 2000}};
    std::vector<PairInt> LotteryRewardScale = {{10, 1}, {12, 10}, {15, 20}, {20, 100}, {25, 2000}};

    // Part of the asset's layout; nothing in the game reads them.
    int OffineEarnUpper = 172800;
    std::vector<PairInt> OffineEarnSpeed = {{10, 10}, {15, 100}, {25, 200}};
    std::vector<float> BasePrices = {100, 1500, 6750};
    float BasePriceScale = 2.66f;
    int BasePriceDiff = 3;
    float BaseOfflineEarn = 4.35f;
    float OfflineEarnScale = 2.1f;
    float BaseOnlineEarn = 15;
    float OnlineEarnScale = 2;
    int MaxNameBytes = 12;
    int InviteCodeLength = 8;

    bool IsTest() const { return _isTest; }
    // Always false on this edition; the write is kept in _UseGoogle.
    bool UseGoogleServices() const { return false; }
    void SetUseGoogleServices(bool value) { _UseGoogle = value; }

    // The record from the asset's JSON: initial values, overwritten by the members present. Problems
    // (wrong types, a secret in the asset) go to `errors`; the field then keeps its initial value.
    static std::unique_ptr<GameConfig> FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);

    // The loaded record, made on first use by the installed loader (initial values without one).
    static GameConfig& Instance();
    static void SetLoader(LazyInstance<GameConfig>::Loader loader);
    // Drops the record; the next Instance() loads it again.
    static void Destroy();
};

} // namespace Vornhal
