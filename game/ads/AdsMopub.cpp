/*
 * Runs banners, interstitials, rewarded videos and native ads on the MoPub package. Requests go
 * out through the package and the answers come back as events, which the handlers in Subscribe
 * turn into flags; the routines ShowVideoSync and GetNative wait on these flags to learn how a
 * request ended. Initialize attaches the handlers first and starts the SDK last, and the four ad
 * kinds are made when the SDK reports ready. Methods look the package up anew, since it may be
 * gone between two calls or after a wait. Dispose takes the handlers off again.
 */
#include "game/ads/AdsMopub.h"

#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ads/NativeAd.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

using platform::mopub::MoPub;

MoPub* AdsMopub::Package() const
{
    return Live(mopub);
}

void AdsMopub::Initialize(const AdsProperty& config, bool isTest)
{
    // The package takes no application id.
    static constexpr TestUnits test{"", TEST_BANNER_ID, TEST_INTERSTITIAL_ID, TEST_VIDEO_ID, TEST_NATIVE_ID};
    TakeUnits(config, isTest, &test);
    spdlog::info("MoPub ads starting: {}", videoId);
    mopub = MoPub::Of(App());
    if (MoPub* package = Package()) {
        Subscribe();
        // Attached before InitializeSdk below, so the ready event cannot arrive before there is a
        // handler for it.
        Listen(&MoPub::OnSdkInitializedEvent, [this](const std::string& unit) {
            spdlog::info("MoPub ready: {}", unit);
            CreateBanner();
            CreateInterstitial();
            CreateVideo();
            CreateNative();
        });
        package->InitializeSdk(bannerId);
    }
    // Set even without a package and without waiting for the ready event: it says that this call
    // is through, not that an ad can be shown.
    InitializedCompleted = true;
}

// The handlers capture this, so Dispose has to take them off before the adapter goes. Each one
// drops events of other units: a banner failure, for example, leaves isLoadingVideo alone.
void AdsMopub::Subscribe()
{
    Listen(&MoPub::OnAdLoadedEvent, [this](const std::string& unit, float) {
        if (unit != bannerId)
            return;
        spdlog::info("MoPub banner loaded");
        isLoadingBanner = false;
        // A load can end while the banner is not wanted; hiding it here keeps it off the screen
        // until ShowBanner.
        if (!isBannerActive)
            HideBanner();
    });
    Listen(&MoPub::OnAdFailedEvent, [this](const std::string& unit, const std::string& error) {
        if (unit != bannerId)
            return;
        isLoadingBanner = false;
        spdlog::info("MoPub banner failed to load: {}", error);
    });
    Listen(&MoPub::OnInterstitialLoadedEvent, [this](const std::string& unit) {
        if (unit != interstitialId)
            return;
        isLoadingInterstitial = false;
        spdlog::info("MoPub interstitial loaded");
    });
    Listen(&MoPub::OnInterstitialFailedEvent, [this](const std::string& unit, const std::string& error) {
        if (unit != interstitialId)
            return;
        isLoadingInterstitial = false;
        spdlog::info("MoPub interstitial failed to load: {}", error);
    });
    Listen(&MoPub::OnInterstitialDismissedEvent, [this](const std::string& unit) {
        if (unit != interstitialId)
            return;
        isShowingInterstitial = false;
        spdlog::info("MoPub interstitial closed");
        // The closed interstitial is used up, so the next one is requested now and has until the
        // next ShowInterstitial to load.
        PreloadInterstitial();
    });
    Listen(&MoPub::OnRewardedVideoLoadedEvent, [this](const std::string& unit) {
        if (unit != videoId)
            return;
        isLoadingVideo = false;
        spdlog::info("MoPub video loaded");
    });
    Listen(&MoPub::OnRewardedVideoFailedEvent, [this](const std::string& unit, const std::string& error) {
        if (unit != videoId)
            return;
        // Cleared before OnVideoError runs, so that its handler can ask for a video again:
        // PreloadVideo returns at once while the flag is set.
        isLoadingVideo = false;
        spdlog::info("MoPub video failed to load: {}", error);
        if (OnVideoError)
            OnVideoError();
    });
    Listen(&MoPub::OnRewardedVideoReceivedRewardEvent, [this](const std::string& unit, const std::string& label, float) {
        if (unit != videoId)
            return;
        // Only noted here; ShowVideoSync passes it on once the video is closed. A reward followed
        // by a close gives callback(true), a close alone callback(false).
        isVideoRewarded = true;
        spdlog::info("MoPub video rewarded: {}", label);
    });
    Listen(&MoPub::OnRewardedVideoClosedEvent, [this](const std::string& unit) {
        if (unit != videoId)
            return;
        isVideoClosed = true;
        spdlog::info("MoPub video closed");
    });
    Listen(&MoPub::OnRewardedVideoFailedToPlayEvent, [this](const std::string& unit, const std::string& error) {
        if (unit != videoId)
            return;
        // Ends the wait in ShowVideoSync, which watches only isVideoClosed; with no reward noted,
        // its callback gets false.
        isVideoClosed = true;
        spdlog::info("MoPub video failed to play: {}", error);
    });
    Listen(&MoPub::OnNativeLoad, [this](const std::string& unit, const platform::mopub::NativeAdData& data) {
        if (unit != nativeId)
            return;
        isLoadingNativeAd = false;
        nativeAdData = data;
        isNativeAdLoaded = true;
        spdlog::info("MoPub native ad loaded");
    });
    Listen(&MoPub::OnNativeFail, [this](const std::string& unit, const std::string& error) {
        if (unit != nativeId)
            return;
        isLoadingNativeAd = false;
        spdlog::info("MoPub native ad failed to load: {}", error);
    });
}

void AdsMopub::CreateBanner()
{
    MoPub* package = Package();
    if (package == nullptr)
        return;
    package->LoadBannerPluginsForAdUnits({bannerId});
    // Keeps PreloadBanner from asking for a refresh while this first request runs; the loaded or
    // failed event clears it.
    isLoadingBanner = true;
    package->RequestBanner(bannerId, platform::mopub::BannerPosition::BottomCenter, 320, 50);
}

void AdsMopub::PreloadBanner()
{
    MoPub* package = Package();
    if (package == nullptr || isLoadingBanner)
        return;
    isLoadingBanner = true;
    package->ForceRefresh(bannerId);
}

void AdsMopub::ShowBanner()
{
    if (MoPub* package = Package())
        package->ShowBanner(bannerId, true);
}

void AdsMopub::HideBanner()
{
    if (MoPub* package = Package())
        package->ShowBanner(bannerId, false);
}

void AdsMopub::CreateInterstitial()
{
    if (MoPub* package = Package())
        package->LoadInterstitialPluginsForAdUnits({interstitialId});
    PreloadInterstitial();
}

void AdsMopub::PreloadInterstitial()
{
    MoPub* package = Package();
    if (package == nullptr || isLoadingInterstitial)
        return;
    // Set before the request, so that an answer arriving within the call is not overwritten; the
    // flag would then stay up and block later requests.
    isLoadingInterstitial = true;
    package->RequestInterstitialAd(interstitialId);
}

// Shows only what is already loaded. Otherwise the call starts a load and returns without waiting,
// so the ad is there for a later call.
void AdsMopub::ShowInterstitial()
{
    MoPub* package = Package();
    if (package == nullptr || isShowingInterstitial)
        return;
    if (!package->IsInterstitialReady(interstitialId)) {
        PreloadInterstitial();
        return;
    }
    isShowingInterstitial = true;
    package->ShowInterstitialAd(interstitialId);
}

void AdsMopub::CreateVideo()
{
    if (MoPub* package = Package())
        package->LoadRewardedVideoPluginsForAdUnits({videoId});
    PreloadVideo();
}

void AdsMopub::PreloadVideo()
{
    MoPub* package = Package();
    if (package == nullptr || isLoadingVideo)
        return;
    isLoadingVideo = true;
    package->RequestRewardedVideo(videoId);
}

// Shows one rewarded video and resumes when it has closed. When no video can be had, onerror runs
// first and then callback(false); otherwise callback tells whether the reward had arrived by the
// time of closing. OnVideoShown follows only on the path that started a video.
engine::Routine AdsMopub::ShowVideoSync(VideoCallback callback, Action onerror)
{
    // Left over from the previous video, isVideoClosed would end the last wait at once and
    // isVideoRewarded would grant its reward again.
    isVideoClosed = false;
    isVideoRewarded = false;
    MoPub* package = Package();
    if (package != nullptr && !package->HasRewardedVideo(videoId)) {
        PreloadVideo();
        // If a load is already under way, PreloadVideo adds none and this waits for that one.
        // Success and failure both end the wait, so readiness is tested again below.
        co_await engine::WaitWhile([this] { return isLoadingVideo; });
    }
    package = Package();
    if (package == nullptr || !package->HasRewardedVideo(videoId)) {
        if (onerror)
            onerror();
        if (callback)
            callback(false);
        co_return;
    }
    package->ShowRewardedVideo(videoId);
    co_await engine::WaitUntil([this] { return isVideoClosed; });
    if (callback)
        callback(isVideoRewarded);
    if (OnVideoShown)
        OnVideoShown();
}

void AdsMopub::CreateNative()
{
    if (MoPub* package = Package())
        package->LoadNativePluginsForAdUnits({nativeId});
    PreloadNative();
}

void AdsMopub::PreloadNative()
{
    MoPub* package = Package();
    if (package == nullptr)
        return;
    isLoadingNativeAd = true;
    package->RequestNativeAd(nativeId);
}

engine::Routine AdsMopub::GetNative(NativeAd* view, Action onsuccess, Action onerror)
{
    // The view can be destroyed during the wait; the handle then yields null and the filling is
    // skipped, where the raw pointer would dangle.
    engine::Handle<NativeAd> target = view;
    // An ad loaded earlier is reused: with no load running, a second call goes straight to
    // onsuccess with the stored data.
    if (isLoadingNativeAd || !isNativeAdLoaded) {
        if (MoPub* package = Package())
            package->InitializeSdk(nativeId);
        PreloadNative();
        co_await engine::WaitWhile([this] { return isLoadingNativeAd; });
    }
    if (!isNativeAdLoaded || !nativeAdData) {
        if (onerror)
            onerror();
        co_return;
    }
    if (onsuccess)
        onsuccess();
    if (NativeAd* live = target.Get())
        FillNative(*live);
}

// Needs nativeAdData to hold a value, which GetNative checks beforehand. Parts the view lacks are
// skipped.
void AdsMopub::FillNative(NativeAd& view)
{
    const platform::mopub::NativeAdData data = *nativeAdData;
    // The pictures are addresses on the network; the views keep their own until they arrive.
    spdlog::debug("Mopub native pictures {} and {}", data.mainImageUrl, data.iconImageUrl);
    if (view.head != nullptr)
        view.head->SetText(data.title);
    if (view.body != nullptr)
        view.body->SetText(data.text);
    if (view.install != nullptr)
        view.install->SetText(data.callToAction);
    if (view.toucher != nullptr)
        if (auto* button = view.toucher->GetComponent<engine::Button>()) {
            // The listener holds a handle and copies rather than this, so a tap after the adapter
            // is gone does not touch it, and one after the package is gone does nothing.
            engine::Handle<MoPub> package = mopub;
            const std::string unit = nativeId;
            button->AddClickListener([package, unit, url = data.clickDestinationUrl] {
                if (MoPub* live = package.Get())
                    live->NativeClick(unit, url);
            });
        }
}

void AdsMopub::Dispose()
{
    // Has to come before the Reset below, since the package is reached through that handle. If the
    // package is already gone, its events went with it and the list is merely cleared.
    if (MoPub* package = Package()) {
        package->DestroyBanner(bannerId);
        package->DestroyInterstitialAd(interstitialId);
        for (const auto& off : unsubscribe)
            off(*package);
    }
    unsubscribe.clear();
    mopub.Reset();
    // The events that lower these flags are no longer heard, so a routine still waiting on a load
    // could not resume otherwise.
    isLoadingBanner = isLoadingInterstitial = isLoadingVideo = isLoadingNativeAd = false;
}

} // namespace Vornhal
