#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vornhal {

struct RespAds;

// One ad account: one set of unit ids on one network, with its priority and daily show limit.
struct AdsProperty {
    std::string tag;       // free label
    std::string platform;  // network key: "GoogleAds", "MoPubAds", "VendorAds"
    std::string appId;
    std::string bannerId;
    std::string interstitialId;
    std::string videoId;
    std::string nativeId;
    std::int32_t weight = 0;     // higher first
    std::int32_t maxTimes = 0;   // videos per day
    std::int32_t maxFailure = 0; // carried along; the manager's failure limit is fixed

    AdsProperty() = default;
    AdsProperty(std::string platform, std::string appId, std::string bannerId, std::string interstitialId,
                std::string videoId, std::string nativeId, std::int32_t weight, std::int32_t maxTimes);
    // From an entry of the backend's ads list: the Android ids.
    explicit AdsProperty(const RespAds& remote);

    // The key of the account's counters: appId, or videoId when appId is empty. Accounts with the
    // same record id share their counters.
    const std::string& GetRecordId() const;
};

} // namespace Vornhal
