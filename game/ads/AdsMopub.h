#pragma once

#include "engine/scene/Handle.h"
#include "game/ads/AdsInterface.h"
#include "platform/ads/mopub/MoPub.h"

#include <optional>
#include <utility>
#include <vector>

namespace Vornhal {

// The adapter of the MoPub network. The package is started with the banner unit and the ad kinds
// are made once it reports ready; a closed video is not replaced until the next show asks.
class AdsMopub final : public AdsInterface {
public:
    static constexpr const char* TEST_BANNER_ID = "b195f8dd8ded45fe847ad89ed1d016da";
    static constexpr const char* TEST_INTERSTITIAL_ID = "24534e1901884e398f1253216226017e";
    static constexpr const char* TEST_VIDEO_ID = "920b6145fb1546cf8b5cf2ac34638bb7";
    static constexpr const char* TEST_NATIVE_ID = "11a17b188668469fb0412708c3d16813";

    bool isVideoClosed = false;
    bool isVideoRewarded = false;
    std::optional<platform::mopub::NativeAdData> nativeAdData;
    bool isNativeAdLoaded = false;

    void Initialize(const AdsProperty& config, bool isTest) override;
    void Dispose() override;
    void CreateBanner() override;
    void PreloadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void CreateInterstitial() override;
    void PreloadInterstitial() override;
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial() override;
    void CreateVideo() override;
    void PreloadVideo() override;
    engine::Routine ShowVideoSync(VideoCallback callback, Action onerror) override;
    void CreateNative() override;
    void PreloadNative() override;
    bool IsNativeAvailable() override { return true; }
    engine::Routine GetNative(NativeAd* view, Action onsuccess, Action onerror) override;
    std::string NetworkName() const override { return "AdsMopub"; }

protected:
    void OnDestroyed() override { Dispose(); }

private:
    platform::mopub::MoPub* Package() const;
    void Subscribe();
    // Adds `handler` to one of the package's events and remembers how to take it off again.
    template <class... Args, class Handler>
    void Listen(platform::AdEvent<Args...> platform::mopub::MoPub::*event, Handler handler)
    {
        platform::mopub::MoPub* package = Package();
        if (package == nullptr)
            return;
        const int id = (package->*event).Add(std::move(handler));
        unsubscribe.push_back([event, id](platform::mopub::MoPub& p) { (p.*event).Remove(id); });
    }
    void FillNative(NativeAd& view);

    engine::Handle<platform::mopub::MoPub> mopub;
    std::vector<std::function<void(platform::mopub::MoPub&)>> unsubscribe;
};

} // namespace Vornhal
