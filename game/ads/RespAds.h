#pragma once

#include <cstdint>
#include <string>

namespace Vornhal {

// One unit id of the remote ads list, per mobile platform; the game uses the Android one.
struct AdsID {
    std::string Android;
    std::string IOS;
};

// One ad account of the backend's ads list ("AdsList" of the reply), as the service sends it.
struct RespAds {
    std::string Type;             // network key, e.g. "GoogleAds"
    std::int32_t Weight = 0;
    std::int32_t MaxSuccessCount = 0;
    std::int32_t MaxFailCount = 0;
    AdsID AppID;
    AdsID BannerID;
    AdsID RewardedVideoID;
    AdsID InterstitialID;
    AdsID NativeAdID;
};

} // namespace Vornhal
