/*
 * Declares a native ad loader that reports through two events and hands out the ad as a shared
 * pointer, so the ad can outlive the loader.
 */
#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/UnifiedNativeAd.h"

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace platform::admob {

// Loads unified native ads for one unit.
class AdLoader {
public:
    AdLoader(engine::Application& app, std::string unitId);
    ~AdLoader();
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    AdEvent<std::shared_ptr<UnifiedNativeAd>> OnUnifiedNativeAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);
    void Destroy();

private:
    engine::Application& mApp;
    std::string mUnitId;
    // Held weakly by waiting loads; empty after Destroy, which makes LoadAd do nothing.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

} // namespace platform::admob
