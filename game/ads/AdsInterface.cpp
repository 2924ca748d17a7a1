/*
 * Holds what the ad networks share: counting banner holders, choosing between account and test
 * units, and reading the device clock. The network's own adapter does the actual showing, hiding
 * and loading.
 */
#include "game/ads/AdsInterface.h"

#include "engine/app/Application.h"

#include <algorithm>

namespace Vornhal {

void AdsInterface::SetBannerActive(bool active)
{
    // With two holders, one leaving gives 2 to 1 and the banner stays; the next gives 0 and hides
    // it. A surplus release stays at 0.
    bannerCount = active ? bannerCount + 1 : std::max(0, bannerCount - 1);
    isBannerActive = bannerCount > 0;
    if (!InitializedCompleted)
        return;
    if (bannerCount <= 0) {
        HideBanner();
        return;
    }
    const auto now = DeviceNow();
    // The first show just starts the clock. With an interval of 30, a call 30 seconds later keeps
    // the banner and one after 31 reloads it.
    if (bannerRecordDirty) {
        bannerRecordDirty = false;
        bannerRecord = now;
    } else if (now - bannerRecord > std::chrono::seconds(bannerInterval)) {
        PreloadBanner();
        bannerRecord = now;
    }
    ShowBanner();
}

void AdsInterface::TakeUnits(const AdsProperty& config, bool isTest, const TestUnits* test)
{
    IS_TEST = isTest;
    // A network without test units keeps the account's ids even in test mode.
    const TestUnits* units = IS_TEST ? test : nullptr;
    appId = units != nullptr ? units->app : config.appId;
    bannerId = units != nullptr ? units->banner : config.bannerId;
    interstitialId = units != nullptr ? units->interstitial : config.interstitialId;
    videoId = units != nullptr ? units->video : config.videoId;
    nativeId = units != nullptr ? units->native : config.nativeId;
}

std::chrono::system_clock::time_point AdsInterface::DeviceNow() const
{
    return App().Wall().Now();
}

} // namespace Vornhal
