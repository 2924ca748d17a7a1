/*
 * Turns the local ad account asset into AdsProperty rows, which AdsManager::Load uses when the
 * backend sent no accounts.
 */
#include "game/ads/AdsConfig.h"

#include "game/data/ConfigService.h"
#include "game/data/FieldReader.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

AdsConfig AdsConfig::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    AdsConfig config;
    config.properties = ReadRows<AdsProperty>(asset, "AdsConfig", "properties", errors,
        [](FieldReader& r, AdsProperty& p) {
            r.Get("tag", p.tag);
            // The one member read with Need rather than Get: Load keeps an account only if its
            // platform is a supported one.
            r.Need("platform", p.platform);
            r.Get("appId", p.appId);
            r.Get("bannerId", p.bannerId);
            r.Get("interstitialId", p.interstitialId);
            r.Get("videoId", p.videoId);
            r.Get("nativeId", p.nativeId);
            r.Get("weight", p.weight);
            r.Get("maxTimes", p.maxTimes);
            r.Get("maxFailure", p.maxFailure);
        });
    return config;
}

AdsConfig AdsConfig::Local()
{
    ConfigService* service = ConfigService::Instance();
    const auto asset = service != nullptr ? service->GetAdsConfig() : nullptr;
    if (!asset)
        return {};
    // Row errors are only logged, so the accounts that could be read are still returned.
    std::vector<std::string> errors;
    AdsConfig config = FromJson(*asset, errors);
    LogDataErrors(errors);
    return config;
}

} // namespace Vornhal
