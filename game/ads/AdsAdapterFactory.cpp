#include "game/ads/AdsAdapterFactory.h"

#include "game/ads/AdsInterface.h"
#include "game/ads/AdsManager.h"

namespace Vornhal {

AdsInterface* CreateAdsAdapter(std::string_view platform, engine::GameObject& /*host*/)
{
    if (platform == AdsManager::GoogleAds || platform == AdsManager::VendorAds || platform == AdsManager::MoPubAds)
        return nullptr; // the network adapters follow
    return nullptr;
}

} // namespace Vornhal
