#include "game/ads/BannerAdapter.h"

#include "game/ads/AdsManager.h"

namespace Vornhal {

void BannerAdapter::OnEnabled()
{
    if (AdsManager* manager = AdsManager::Instance())
        manager->SetBannerActive(true);
}

void BannerAdapter::OnDisabled()
{
    // Only a manager that exists can hold a count to lower.
    if (AdsManager* manager = AdsManager::Find())
        manager->SetBannerActive(false);
}

} // namespace Vornhal
