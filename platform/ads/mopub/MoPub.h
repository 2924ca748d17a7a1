#pragma once

#include "engine/scene/Component.h"
#include "platform/ads/AdEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace platform::mopub {

enum class BannerPosition { BottomCenter };

// The texts and addresses of one native ad.
struct NativeAdData {
    std::string title;
    std::string text;
    std::string mainImageUrl;
    std::string iconImageUrl;
    std::string callToAction;
    std::string clickDestinationUrl;
};

// The (simulated) MoPub package: one object for every ad unit, addressed by unit id, with events
// that name the unit. A unit's plug-ins must be loaded before it is requested. Lives on the
// simulated ads' object.
class MoPub final : public engine::Component {
public:
    static constexpr const char* NETWORK = "mopub";

    // None while the application quits.
    static MoPub* Of(engine::Application& app);

    // Starts the package; OnSdkInitializedEvent follows after the network's latency.
    void InitializeSdk(const std::string& adUnitId);
    bool IsSdkInitialized() const { return mInitialized; }
    AdEvent<std::string> OnSdkInitializedEvent;

    void LoadBannerPluginsForAdUnits(const std::vector<std::string>& units) { AddPlugins(units); }
    void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& units) { AddPlugins(units); }
    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) { AddPlugins(units); }
    void LoadNativePluginsForAdUnits(const std::vector<std::string>& units) { AddPlugins(units); }

    // Banners show themselves once loaded unless switched off with ShowBanner(unit, false).
    void RequestBanner(const std::string& unit, BannerPosition position, float maxWidth, float maxHeight);
    void ForceRefresh(const std::string& unit);
    void ShowBanner(const std::string& unit, bool show);
    void DestroyBanner(const std::string& unit);
    AdEvent<std::string, float> OnAdLoadedEvent;          // unit, height
    AdEvent<std::string, std::string> OnAdFailedEvent;    // unit, error

    void RequestInterstitialAd(const std::string& unit);
    bool IsInterstitialReady(const std::string& unit) const;
    void ShowInterstitialAd(const std::string& unit);
    void DestroyInterstitialAd(const std::string& unit);
    AdEvent<std::string> OnInterstitialLoadedEvent;
    AdEvent<std::string, std::string> OnInterstitialFailedEvent;
    AdEvent<std::string> OnInterstitialDismissedEvent;

    void RequestRewardedVideo(const std::string& unit);
    bool HasRewardedVideo(const std::string& unit) const;
    void ShowRewardedVideo(const std::string& unit);
    AdEvent<std::string> OnRewardedVideoLoadedEvent;
    AdEvent<std::string, std::string> OnRewardedVideoFailedEvent;        // unit, error
    AdEvent<std::string, std::string, float> OnRewardedVideoReceivedRewardEvent; // unit, label, amount
    AdEvent<std::string> OnRewardedVideoClosedEvent;
    AdEvent<std::string, std::string> OnRewardedVideoFailedToPlayEvent;  // unit, error

    void RequestNativeAd(const std::string& unit);
    AdEvent<std::string, NativeAdData> OnNativeLoad;
    AdEvent<std::string, std::string> OnNativeFail;
    // A tap on a native ad: opens its click address (logged here).
    void NativeClick(const std::string& unit, const std::string& clickUrl);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    enum class Kind { Banner, Interstitial, Video, Native };
    // Loads `unit` and calls `filled` or `failed` (with the error) afterwards.
    void Request(Kind kind, const std::string& unit, std::function<void()> filled,
                 std::function<void(const std::string&)> failed);
    void AddPlugins(const std::vector<std::string>& units) { mPlugins.insert(units.begin(), units.end()); }
    void ApplyBanner();

    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    bool mInitialized = false;
    std::set<std::string> mPlugins;
    std::set<std::string> mInterstitialsReady;
    std::set<std::string> mVideosReady;
    std::map<std::string, bool> mBanners; // loaded banner unit -> shown flag
    int mNoFillSubscription = 0;
};

} // namespace platform::mopub
