/*
 * Shows banners, interstitials and rewarded videos through the vendor's ad package, which loads
 * them itself once they are set up. Its reports arrive at the OnUnityAds methods, which keep the
 * loading flags and hand a video's result to OnVideoRewarded. ShowVideoSync waits on the video
 * flag, installs that handler, shows the video and resumes when the handler has run. For banners,
 * bannerActive holds the latest wish, and late callbacks are checked against it. Initialize has to
 * run first, as it supplies the package and the unit ids.
 */
#include "game/ads/AdsVendor.h"

#include "engine/routine/Waits.h"
#include "platform/ads/vendor/Advertisement.h"

#include <spdlog/spdlog.h>

#include <memory>

namespace Vornhal {

using platform::vendor::Advertisement;
using platform::vendor::ShowResult;

Advertisement* AdsVendor::Package() const
{
    return Live(advertisement);
}

void AdsVendor::Initialize(const AdsProperty& config, bool isTest)
{
    // Test mode is the package's own: the account's units are loaded either way.
    TakeUnits(config, isTest, nullptr);
    spdlog::info("Vendor ads starting: {}", appId);
    advertisement = Advertisement::Of(App());
    if (Advertisement* package = Package()) {
        package->Initialize(appId, IS_TEST);
        package->AddListener(this);
    }
    CreateBanner();
    CreateInterstitial();
    CreateVideo();
    InitializedCompleted = true;
    bannerInterval = 1200;
}

void AdsVendor::CreateBanner()
{
    Advertisement* package = Package();
    if (package == nullptr)
        return;
    package->Banner().Load(bannerId);
    package->Banner().SetPosition(platform::vendor::BannerPosition::BOTTOM_CENTER);
    package->Banner().Hide();
}

void AdsVendor::ShowBanner()
{
    bannerActive = true;
    Advertisement* package = Package();
    if (package == nullptr)
        return;
    const bool ready = package->isInitialized();
    const bool loaded = package->Banner().isLoaded();
    spdlog::info("Showing the banner: ready {}, loaded {}", ready, loaded);
    if (!ready && !loaded)
        return;
    // The callback may run after the adapter is destroyed; the handle then gives null, where a
    // captured this would dangle.
    engine::Handle<AdsVendor> self = this;
    package->Banner().Show(bannerId, {[self] {
                                          // The banner came up while nobody wants it any more.
                                          if (AdsVendor* live = self.Get(); live != nullptr && !live->bannerActive)
                                              live->HideBanner();
                                      },
                                      nullptr});
    // One waiter is enough, so further calls start none while it runs. It covers a show followed
    // by a hide before the load ends: WaitForBanner then finds bannerActive false and hides the
    // banner that has just loaded.
    if (!loaded && bannerWaiting.IsDone())
        bannerWaiting = StartRoutine(WaitForBanner());
}

engine::Routine AdsVendor::WaitForBanner()
{
    spdlog::info("Waiting for the banner to load...");
    // A vanished package also ends the wait, as its banner could no longer report a load.
    co_await engine::WaitUntil([this] {
        Advertisement* package = Package();
        return package == nullptr || package->Banner().isLoaded();
    });
    spdlog::info("Banner loaded");
    if (!bannerActive)
        if (Advertisement* package = Package())
            package->Banner().Hide();
}

void AdsVendor::HideBanner()
{
    spdlog::info("Hiding the banner");
    bannerActive = false;
    if (Advertisement* package = Package())
        package->Banner().Hide();
}

void AdsVendor::CreateInterstitial()
{
    if (Advertisement* package = Package())
        package->ConfigurePlacement(interstitialId, false);
}

// Does nothing when an ad is on screen or the placement is not ready; there is no load to start
// here, as the package does that itself.
void AdsVendor::ShowInterstitial()
{
    Advertisement* package = Package();
    if (package != nullptr && !package->isShowing() && package->IsReady(interstitialId))
        package->Show(interstitialId);
}

void AdsVendor::CreateVideo()
{
    // Stays set until OnUnityAdsReady names the video's placement or an error comes.
    isLoadingVideo = true;
    if (Advertisement* package = Package())
        package->ConfigurePlacement(videoId, true);
}

engine::Routine AdsVendor::ShowVideoSync(VideoCallback callback, Action onerror)
{
    Advertisement* package = Package();
    // Waits only while a load is running. After an error the flag is down, so a video that is not
    // ready fails at once with onerror, then callback(false).
    if (package != nullptr && !package->IsReady(videoId) && isLoadingVideo)
        co_await engine::WaitWhile([this] { return isLoadingVideo; });
    package = Package();
    if (package == nullptr || !package->IsReady(videoId)) {
        if (onerror)
            onerror();
        if (callback)
            callback(false);
        co_return;
    }
    struct Call {
        bool closed = false;
        bool result = false;
    };
    // Shared with the handler, which stays in OnVideoRewarded after this routine has ended and
    // must not write into a dead frame. The handler is installed before Show, so even an early
    // finish is caught.
    auto call = std::make_shared<Call>();
    OnVideoRewarded = [call](bool watched) {
        call->closed = true;
        call->result = watched;
    };
    package->Show(videoId);
    // Only trivially destructible captures in a co_await expression (g++ 12 destroys such
    // temporaries twice); the frame keeps `call` alive.
    const Call* state = call.get();
    co_await engine::WaitUntil([state] { return state->closed; });
    if (callback)
        callback(call->result);
}

engine::Routine AdsVendor::GetNative(NativeAd* /*view*/, Action /*onsuccess*/, Action onerror)
{
    if (onerror)
        onerror();
    co_return;
}

void AdsVendor::OnUnityAdsReady(const std::string& placementId)
{
    if (placementId == videoId)
        isLoadingVideo = false;
    if (placementId == interstitialId)
        isLoadingInterstitial = false;
}

// The message is not matched to a placement, so both loads are taken as ended. The video flag is
// read before it is cleared, because OnVideoError is meant for failed loads: an error while the
// video is ready or playing does not reach it.
void AdsVendor::OnUnityAdsDidError(const std::string& message)
{
    spdlog::info("Vendor ad error: {}", message);
    const bool videoLoading = isLoadingVideo;
    isLoadingVideo = false;
    isLoadingInterstitial = false;
    if (videoLoading && OnVideoError)
        OnVideoError();
}

void AdsVendor::OnUnityAdsDidStart(const std::string& placementId)
{
    spdlog::debug("Vendor ad started: {}", placementId);
}

void AdsVendor::OnUnityAdsDidFinish(const std::string& placementId, ShowResult result)
{
    if (placementId == videoId) {
        spdlog::info("Vendor video finished: {}", result == ShowResult::Finished  ? "Finished"
                                            : result == ShowResult::Skipped ? "Skipped"
                                                                            : "Failed");
        // Called through a copy, so a handler that replaces OnVideoRewarded does not destroy the
        // function it is running in. Finished gives true; Skipped and Failed give false.
        if (auto rewarded = OnVideoRewarded)
            rewarded(result == ShowResult::Finished);
        // The next video counts as loading until the package reports it ready, so ShowVideoSync
        // waits for it instead of failing.
        isLoadingVideo = true;
    }
    if (placementId == interstitialId)
        isLoadingInterstitial = true;
}

void AdsVendor::Dispose()
{
    // The waiting routine uses this, so it is stopped first. The listener has to come off before
    // Reset, while the package can still be reached.
    bannerWaiting.Stop();
    if (Advertisement* package = Package()) {
        package->Banner().Hide(true);
        package->RemoveListener(this);
    }
    advertisement.Reset();
}

} // namespace Vornhal
