#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/ads/AdsProperty.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Vornhal {

class NativeAd;

// The uniform surface of one ad network for the active account: banners shown and hidden by
// holder count, interstitials, rewarded videos with a yes/no reward, native ads. One adapter
// lives at a time, as a component on the ads manager's host; the manager disposes and destroys
// it on an account switch.
class AdsInterface : public engine::Component {
public:
    using VideoCallback = std::function<void(bool rewarded)>;
    using Action = std::function<void()>;

    bool IS_TEST = false;
    std::string appId;
    std::string bannerId;
    std::string interstitialId;
    std::string videoId;
    std::string nativeId;
    bool isLoadingBanner = false;
    bool isLoadingInterstitial = false;
    bool isLoadingVideo = false;
    bool isLoadingNativeAd = false;
    bool isShowingInterstitial = false;
    std::int32_t bannerCount = 0;      // banner holders that want a banner now
    std::int32_t bannerInterval = 30;  // seconds; a banner shown again after longer is reloaded
    bool isBannerActive = false;
    bool bannerRecordDirty = true;     // no banner show recorded yet
    std::chrono::system_clock::time_point bannerRecord{}; // device time of the last (re)load
    bool InitializedCompleted = false;
    Action OnVideoError; // a rewarded video failed to load
    Action OnVideoShown; // a rewarded video was shown and closed

    // Takes the account's ids (or the network's test ids), starts the package, creates the kinds.
    virtual void Initialize(const AdsProperty& config, bool isTest) = 0;
    // Unsubscribes from the package and releases its ad objects.
    virtual void Dispose() = 0;
    virtual void CreateBanner() = 0;
    virtual void PreloadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void CreateInterstitial() = 0;
    virtual void PreloadInterstitial() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void CreateVideo() = 0;
    virtual void PreloadVideo() = 0;
    // Ends in one of two ways: no video could be loaded: onerror(), then callback(false); or a
    // video was shown: callback(rewarded) once the player closed it.
    virtual engine::Routine ShowVideoSync(VideoCallback callback, Action onerror) = 0;
    virtual void CreateNative() = 0;
    virtual void PreloadNative() = 0;
    virtual bool IsNativeAvailable() = 0;
    virtual engine::Routine GetNative(NativeAd* view, Action onsuccess, Action onerror) = 0;

    // A banner holder appeared (true) or went (false). Before InitializedCompleted only the count
    // changes; it is applied at the next call after.
    void SetBannerActive(bool active);

    // The network's name in the driver's state ("Admob", "Mopub", "Vendor").
    virtual std::string NetworkName() const = 0;

protected:
    // A network's own test units, loaded in test mode instead of the account's.
    struct TestUnits {
        const char* app;
        const char* banner;
        const char* interstitial;
        const char* video;
        const char* native;
    };
    // Takes the test flag and the units to load: the account's, or in test mode the network's
    // test units where it has them (null: the account's always).
    void TakeUnits(const AdsProperty& config, bool isTest, const TestUnits* test);
    // A package object while it lives and is not being destroyed, else null.
    template <class T> static T* Live(const engine::Handle<T>& handle)
    {
        T* live = handle.Get();
        return live != nullptr && !live->IsDestroying() ? live : nullptr;
    }

    std::chrono::system_clock::time_point DeviceNow() const;
};

} // namespace Vornhal
