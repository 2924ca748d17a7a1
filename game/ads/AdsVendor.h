#pragma once

#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Handle.h"
#include "game/ads/AdsInterface.h"
#include "platform/ads/vendor/IUnityAdsListener.h"

#include <functional>

namespace platform::vendor {
class Advertisement;
}

namespace Vornhal {

// The adapter of the engine vendor's ad network. The package loads its placements by itself and
// reports them ready; videos shown here never count toward the account's daily limit, and there
// are no native ads. A banner shown again is reloaded only after 1200 seconds.
class AdsVendor final : public AdsInterface, public platform::vendor::IUnityAdsListener {
public:
    std::function<void(bool)> OnVideoRewarded; // the running video's end: watched to the end or not
    bool bannerActive = false;

    void Initialize(const AdsProperty& config, bool isTest) override;
    void Dispose() override;
    void CreateBanner() override;
    void PreloadBanner() override {}
    void ShowBanner() override;
    void HideBanner() override;
    void CreateInterstitial() override;
    void PreloadInterstitial() override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial() override;
    void CreateVideo() override;
    void PreloadVideo() override {}
    engine::Routine ShowVideoSync(VideoCallback callback, Action onerror) override;
    void CreateNative() override {}
    void PreloadNative() override {}
    bool IsNativeAvailable() override { return false; }
    engine::Routine GetNative(NativeAd* view, Action onsuccess, Action onerror) override;
    std::string NetworkName() const override { return "AdsVendor"; }

    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, platform::vendor::ShowResult result) override;

protected:
    void OnDestroyed() override { Dispose(); }

private:
    platform::vendor::Advertisement* Package() const;
    engine::Routine WaitForBanner();

    engine::Handle<platform::vendor::Advertisement> advertisement;
    engine::RoutineHandle bannerWaiting;
};

} // namespace Vornhal
