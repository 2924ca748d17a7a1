/*
 * Declares an interstitial whose owner waits for OnAdLoaded, calls Show and then hears OnAdClosed;
 * Destroy ends it for good.
 */
#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/admob/AdRequest.h"

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace platform::admob {

// One interstitial unit: load it, then show it once; it is spent when closed.
class InterstitialAd {
public:
    InterstitialAd(engine::Application& app, std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;
    // Also fired by Show when another ad holds the screen, in which case IsLoaded stays true.
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return mLoaded; }
    void Show();
    void Destroy();

private:
    engine::Application& mApp;
    std::string mUnitId;
    // Pending callbacks hold it weakly and do nothing once it is reset.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    bool mLoaded = false;
};

} // namespace platform::admob
