/*
 * Builds an ad account either from separate values or from one entry of the backend's list, and
 * picks the key for its counters.
 */
#include "game/ads/AdsProperty.h"

#include "game/ads/RespAds.h"

#include <utility>

namespace Vornhal {

// Leaves `tag` empty and maxFailure at 0; the list constructor below sets maxFailure but no tag
// either.
AdsProperty::AdsProperty(std::string platform_, std::string appId_, std::string bannerId_,
                         std::string interstitialId_, std::string videoId_, std::string nativeId_,
                         std::int32_t weight_, std::int32_t maxTimes_)
    : platform(std::move(platform_)), appId(std::move(appId_)), bannerId(std::move(bannerId_)),
      interstitialId(std::move(interstitialId_)), videoId(std::move(videoId_)), nativeId(std::move(nativeId_)),
      weight(weight_), maxTimes(maxTimes_)
{
}

AdsProperty::AdsProperty(const RespAds& remote)
    : platform(remote.Type), appId(remote.AppID.Android), bannerId(remote.BannerID.Android),
      interstitialId(remote.InterstitialID.Android), videoId(remote.RewardedVideoID.Android),
      nativeId(remote.NativeAdID.Android), weight(remote.Weight), maxTimes(remote.MaxSuccessCount),
      maxFailure(remote.MaxFailCount)
{
}

const std::string& AdsProperty::GetRecordId() const
{
    // The reference points into this object, so it must not outlive it.
    return appId.empty() ? videoId : appId;
}

} // namespace Vornhal
