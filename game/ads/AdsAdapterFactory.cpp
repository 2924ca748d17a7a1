/*
 * Turns a network's name into the matching adapter component on the host object; an unmatched name
 * adds nothing and gives null, which the caller has to check.
 */
#include "game/ads/AdsAdapterFactory.h"

#include "engine/scene/GameObject.h"
#include "game/ads/AdsAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsMopub.h"
#include "game/ads/AdsVendor.h"

namespace Vornhal {

AdsInterface* CreateAdsAdapter(std::string_view platform, engine::GameObject& host)
{
    if (platform == AdsManager::GoogleAds)
        return &host.AddComponent<AdsAdmob>();
    if (platform == AdsManager::VendorAds)
        return &host.AddComponent<AdsVendor>();
    if (platform == AdsManager::MoPubAds)
        return &host.AddComponent<AdsMopub>();
    return nullptr;
}

} // namespace Vornhal
