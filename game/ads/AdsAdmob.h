/*
 * Implements the AdsInterface calls for one ad account at a time. AdsManager drives it only
 * through that interface: it sets the video callbacks, calls Initialize with the account, and on a
 * switch calls Dispose and then Destroy. The banner, interstitial and native loader are owned
 * here, while the rewarded video is reached through a handle.
 */
#pragma once

#include "engine/scene/Handle.h"
#include "game/ads/AdsInterface.h"

#include <memory>

namespace platform::admob {
class AdLoader;
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
class UnifiedNativeAd;
} // namespace platform::admob

namespace Vornhal {

// The adapter of Google's ad network: a banner view at the bottom, one interstitial, the package's
// shared rewarded-video object (the next video is fetched as soon as one closes) and unified
// native ads.
class AdsAdmob final : public AdsInterface {
public:
    static constexpr const char* TEST_APP_ID = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* TEST_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TEST_VIDEO_ID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TEST_NATIVE_ID = "ca-app-pub-3940256099942544/8135179316";

    AdsAdmob();
    // Defined out of line because the unique_ptr members point to types that are only
    // forward-declared here; deleting them needs the complete types.
    ~AdsAdmob() override;

    void Initialize(const AdsProperty& config, bool isTest) override;
    void Dispose() override;
    void CreateBanner() override;
    void PreloadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void CreateInterstitial() override;
    void PreloadInterstitial() override;
    // AdsManager::ShowInterstitial asks this first, so with this adapter each due interstitial
    // goes on to ShowInterstitial.
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial() override;
    void CreateVideo() override;
    void PreloadVideo() override;
    engine::Routine ShowVideoSync(VideoCallback callback, Action onerror) override;
    void CreateNative() override;
    void PreloadNative() override;
    bool IsNativeAvailable() override { return true; }
    engine::Routine GetNative(NativeAd* view, Action onsuccess, Action onerror) override;
    std::string NetworkName() const override { return "AdsAdmob"; }

protected:
    // Covers destruction without a prior Dispose. On an account switch the manager has already
    // called Dispose, so it must tolerate a second run.
    void OnDestroyed() override { Dispose(); }

private:
    platform::admob::RewardBasedVideoAd* Video() const;
    void FillNative(NativeAd& view);

    std::unique_ptr<platform::admob::BannerView> bannerView;
    std::unique_ptr<platform::admob::InterstitialAd> interstitial;
    engine::Handle<platform::admob::RewardBasedVideoAd> rewardBasedVideo;
    std::unique_ptr<platform::admob::AdLoader> nativeLoader;
    std::shared_ptr<platform::admob::UnifiedNativeAd> nativeAd;
    int videoLoadedId = 0;
    int videoFailedId = 0;
    int videoRewardedId = 0;
    int videoClosedId = 0;
};

} // namespace Vornhal
