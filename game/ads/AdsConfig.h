#pragma once

#include "game/ads/AdsProperty.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Vornhal {

// The local ad accounts, the "Data/AdsConfig" asset: its one member `properties`.
struct AdsConfig {
    std::vector<AdsProperty> properties;

    // Rows with a wrong member type are reported in `errors` and keep that member's default.
    static AdsConfig FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // The asset as ConfigService reads it; no accounts when it is missing.
    static AdsConfig Local();
};

} // namespace Vornhal
