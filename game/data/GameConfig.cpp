/*
 * Builds the tuning record by laying the asset's members over the initial values, and keeps the
 * one shared instance in a lazy holder. FromJson does no file access and leaves the identities
 * empty; the installed loader supplies both. Instance, SetLoader and Destroy all forward to the
 * same holder.
 */
#include "game/data/GameConfig.h"

#include "game/data/FieldReader.h"

namespace Vornhal {

namespace {

// A function-local static is built on the first call, so the holder is ready even when other
// static initialisers use it.
LazyInstance<GameConfig>& Holder()
{
    static LazyInstance<GameConfig> holder;
    return holder;
}

// Accepts the language as a name or as a number. An unknown value of either kind is reported and
// leaves the output unchanged.
void ReadLanguage(FieldReader& reader, const nlohmann::json& asset, LanguageCode& out)
{
    auto it = asset.find("Language");
    if (it == asset.end())
        return;
    if (it->is_string()) {
        // The name must match EnumName exactly, including case.
        for (auto code : {LanguageCode::None, LanguageCode::Chinese, LanguageCode::English})
            if (EnumName(code) == it->get<std::string>()) {
                out = code;
                return;
            }
        reader.Error("Language \"" + it->get<std::string>() + "\" is not a LanguageCode");
        return;
    }
    // Starts from the current language because Get leaves the value alone on a wrong type. For
    // true, Get reports the error, the old number passes the range test and the same language is
    // written back. For 7, Get succeeds, the range test reports it and nothing is written.
    std::int32_t value = static_cast<std::int32_t>(out);
    reader.Get("Language", value);
    if (value < 0 || value > 2)
        reader.Error("Language " + std::to_string(value) + " is not a LanguageCode");
    else
        out = static_cast<LanguageCode>(value);
}

} // namespace

std::unique_ptr<GameConfig> GameConfig::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto c = std::make_unique<GameConfig>();
    FieldReader r(asset, "GameConfig", errors);
    if (!r.IsObject()) {
        r.Error("the asset is not a JSON object; initial values used");
        return c;
    }
    // The message carries only the member's name, never its value, so a key put in the asset does
    // not reach the log.
    for (const char* secret : {"PelmoraAppId", "PelmoraKey", "PelmoraCurrency", "UmengAppId"})
        if (r.Has(secret))
            r.Error(std::string(secret) + " belongs in the settings, not in the asset; ignored");

    // Get rather than Need: an absent member is normal here and silently keeps its initial value.
    // LoadGameConfig later uses _isTest to choose the set of identities.
    r.Get("_isTest", c->_isTest);
    r.Get("_UseGoogle", c->_UseGoogle);
    ReadLanguage(r, asset, c->Language);
    r.Get("DefaultFlowerAmount", c->DefaultFlowerAmount);
    r.Get("VideoFlowerAmount", c->VideoFlowerAmount);
    r.Get("TotalPlaces", c->TotalPlaces);
    r.Get("FirstRandomBoxInterval", c->FirstRandomBoxInterval);
    r.Get("RandomBoxInterval", c->RandomBoxInterval);
    r.Get("DiamondBuyDifference", c->DiamondBuyDifference);
    r.Get("CoinBuyDifference", c->CoinBuyDifference);
    r.Get("MaxLevel", c->MaxLevel);
    r.Get("EarnInterval", c->EarnInterval);
    r.Get("SpeedUpCostDiamond", c->SpeedUpCostDiamond);
    r.Get("SpeedUpDurationUseDiamond", c->SpeedUpDurationUseDiamond);
    r.Get("SpeedUpDurationVideo", c->SpeedUpDurationVideo);
    r.Get("TotalLuckyTimes", c->TotalLuckyTimes);
    r.Get("FreeLuckyTimes", c->FreeLuckyTimes);
    r.Get("LuckyCostDiamond", c->LuckyCostDiamond);
    r.Get("OffineEarnTime", c->OffineEarnTime);
    r.Get("PriceScaleFirst", c->PriceScaleFirst);
    r.Get("PriceScaleSecond", c->PriceScaleSecond);
    r.Get("MoneyToDiamondRate", c->MoneyToDiamondRate);
    r.Get("DefaultCoinAmount", c->DefaultCoinAmount);
    r.Get("MaxEffectiveAmount", c->MaxEffectiveAmount);
    r.Get("WorkRewardScale", c->WorkRewardScale);
    r.Get("LotteryRewardScale", c->LotteryRewardScale);
    r.Get("OffineEarnUpper", c->OffineEarnUpper);
    r.Get("OffineEarnSpeed", c->OffineEarnSpeed);
    r.Get("BasePrices", c->BasePrices);
    r.Get("BasePriceScale", c->BasePriceScale);
    r.Get("BasePriceDiff", c->BasePriceDiff);
    r.Get("BaseOfflineEarn", c->BaseOfflineEarn);
    r.Get("OfflineEarnScale", c->OfflineEarnScale);
    r.Get("BaseOnlineEarn", c->BaseOnlineEarn);
    r.Get("OnlineEarnScale", c->OnlineEarnScale);
    r.Get("MaxNameBytes", c->MaxNameBytes);
    r.Get("InviteCodeLength", c->InviteCodeLength);
    return c;
}

// The reference is valid until Destroy, so callers should not hold it across a reload.
GameConfig& GameConfig::Instance() { return Holder().Get(); }

void GameConfig::SetLoader(LazyInstance<GameConfig>::Loader loader) { Holder().SetLoader(std::move(loader)); }

void GameConfig::Destroy() { Holder().Destroy(); }

} // namespace Vornhal
