/*
 * Runs the AdMob package for one ad account: banner, interstitial, rewarded video and native ad.
 * Initialize takes the unit ids and creates each kind, which subscribes its handlers and starts a
 * first load. A loading flag for each kind is set when a load starts and cleared by the loaded or
 * failed handler, so loads of one kind do not overlap and the routines can wait on the flag.
 * Dispose undoes all of it and clears the flags.
 */
#include "game/ads/AdsAdmob.h"

#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/NativeAd.h"
#include "platform/ads/admob/AdLoader.h"
#include "platform/ads/admob/BannerView.h"
#include "platform/ads/admob/InterstitialAd.h"
#include "platform/ads/admob/MobileAds.h"
#include "platform/ads/admob/RewardBasedVideoAd.h"
#include "platform/ads/admob/UnifiedNativeAd.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

namespace admob = platform::admob;

// Constructor and destructor are defined here, where the package headers are included, because
// deleting what the unique_ptr members hold needs the complete ad types.
AdsAdmob::AdsAdmob() = default;
AdsAdmob::~AdsAdmob() = default;

void AdsAdmob::Initialize(const AdsProperty& config, bool isTest)
{
    static constexpr TestUnits test{TEST_APP_ID, TEST_BANNER_ID, TEST_INTERSTITIAL_ID, TEST_VIDEO_ID, TEST_NATIVE_ID};
    // The ids must be in place before the package starts and the ad objects are built, since both
    // read them.
    TakeUnits(config, isTest, &test);
    spdlog::info("AdMob ads starting: {}", appId);
    admob::MobileAds::Initialize(App(), appId);
    CreateBanner();
    CreateInterstitial();
    CreateVideo();
    CreateNative();
    // Set last: until then SetBannerActive just counts holders and leaves the banner alone.
    InitializedCompleted = true;
}

void AdsAdmob::CreateBanner()
{
    bannerView = std::make_unique<admob::BannerView>(App(), bannerId, admob::AdSize::Banner, admob::AdPosition::Bottom);
    bannerView->OnAdLoaded.Add([this] {
        spdlog::info("AdMob banner loaded");
        isLoadingBanner = false;
        // A banner never shows by itself: only while a holder wants one.
        if (!isBannerActive)
            bannerView->Hide();
    });
    // A failure clears the flag but does not retry; the next PreloadBanner call does.
    bannerView->OnAdFailedToLoad.Add([this](const std::string& message) {
        isLoadingBanner = false;
        spdlog::info("AdMob banner failed to load: {}", message);
    });
    PreloadBanner();
}

// Unlike the interstitial and the video, a banner that is already loaded does not stop a new load.
// SetBannerActive relies on this to refresh an old banner.
void AdsAdmob::PreloadBanner()
{
    if (isLoadingBanner || !bannerView)
        return;
    isLoadingBanner = true;
    bannerView->LoadAd(admob::AdRequest{});
}

void AdsAdmob::ShowBanner()
{
    if (bannerView)
        bannerView->Show();
}

void AdsAdmob::HideBanner()
{
    if (bannerView)
        bannerView->Hide();
}

void AdsAdmob::CreateInterstitial()
{
    interstitial = std::make_unique<admob::InterstitialAd>(App(), interstitialId);
    interstitial->OnAdLoaded.Add([this] {
        isLoadingInterstitial = false;
        spdlog::info("AdMob interstitial loaded");
    });
    interstitial->OnAdFailedToLoad.Add([this](const std::string& message) {
        isLoadingInterstitial = false;
        spdlog::info("AdMob interstitial failed to load: {}", message);
    });
    // Closing frees the way for the next show and at once loads the ad for it.
    interstitial->OnAdClosed.Add([this] {
        isShowingInterstitial = false;
        spdlog::info("AdMob interstitial closed");
        PreloadInterstitial();
    });
    PreloadInterstitial();
}

// Does nothing while an ad is loading or one is ready to show, so it may be called at any time.
void AdsAdmob::PreloadInterstitial()
{
    if (!interstitial || isLoadingInterstitial || interstitial->IsLoaded())
        return;
    isLoadingInterstitial = true;
    interstitial->LoadAd(admob::AdRequest{});
}

void AdsAdmob::ShowInterstitial()
{
    if (!interstitial || isShowingInterstitial)
        return;
    // With nothing loaded this request shows no ad; it just starts a load that a later request can
    // use.
    if (!interstitial->IsLoaded()) {
        PreloadInterstitial();
        return;
    }
    // Stays set until OnAdClosed, so a second request cannot show over the first.
    isShowingInterstitial = true;
    interstitial->Show();
}

admob::RewardBasedVideoAd* AdsAdmob::Video() const
{
    return Live(rewardBasedVideo);
}

// Subscribes to the package's shared video object and keeps the handler ids, which Dispose needs
// to remove exactly these handlers. If there is no such object, the adapter still works:
// PreloadVideo does nothing and ShowVideoSync answers that no video could be loaded.
void AdsAdmob::CreateVideo()
{
    admob::RewardBasedVideoAd* video = admob::RewardBasedVideoAd::Instance(App());
    if (video == nullptr)
        return;
    rewardBasedVideo = video;
    videoLoadedId = video->OnAdLoaded.Add([this] {
        isLoadingVideo = false;
        spdlog::info("AdMob video loaded");
    });
    videoFailedId = video->OnAdFailedToLoad.Add([this](const std::string& message) {
        isLoadingVideo = false;
        spdlog::info("AdMob video failed to load: {}", message);
        // Kept as the last step, after the flag is cleared: the manager's handler may switch
        // accounts and dispose this adapter.
        if (OnVideoError)
            OnVideoError();
    });
    // Logging only; the reward is decided by the handler that ShowVideoSync adds for its own call.
    videoRewardedId = video->OnAdRewarded.Add([](const admob::Reward& reward) {
        spdlog::info("AdMob video rewarded: amount={}, type={}", reward.Amount, reward.Type);
    });
    videoClosedId = video->OnAdClosed.Add([this] {
        spdlog::info("AdMob video closed");
        PreloadVideo();
    });
    PreloadVideo();
}

void AdsAdmob::PreloadVideo()
{
    admob::RewardBasedVideoAd* video = Video();
    if (video == nullptr || isLoadingVideo || video->IsLoaded())
        return;
    isLoadingVideo = true;
    // The unit id goes with each load, because the shared video object is not built for one unit.
    video->LoadAd(admob::AdRequest{}, videoId);
}

// Waits for a load, shows the video and answers through the callback when it is closed. A reward
// event before the close gives callback(true); a close without one gives callback(false).
engine::Routine AdsAdmob::ShowVideoSync(VideoCallback callback, Action onerror)
{
    // The state of this one call: the video is on screen; it was watched to the end.
    struct Call {
        bool showing = true;
        bool playComplete = false;
    };
    // Shared with the two handlers below, which can outlive this frame if the routine ends before
    // it removes them.
    auto call = std::make_shared<Call>();
    // Does nothing if a video is ready or loading; otherwise the wait below covers the load it
    // starts.
    PreloadVideo();
    co_await engine::WaitWhile([this] { return isLoadingVideo; });
    // Fetched again after the wait, during which the video object may have gone.
    admob::RewardBasedVideoAd* video = Video();
    if (video == nullptr || !video->IsLoaded()) {
        if (onerror)
            onerror();
        if (callback)
            callback(false);
        co_return;
    }
    // Both handlers are added before Show, so that no event of this video is missed.
    const int rewardId = video->OnAdRewarded.Add([call](const admob::Reward&) { call->playComplete = true; });
    const int closeId = video->OnAdClosed.Add([call, callback] {
        call->showing = false;
        if (callback)
            callback(call->playComplete);
    });
    video->Show();
    // Only trivially destructible captures in a co_await expression (g++ 12 destroys such
    // temporaries twice); the frame keeps `call` alive.
    const Call* state = call.get();
    co_await engine::WaitWhile([state] { return state->showing; });
    // Without the removal the next video would also call this call's callback.
    if (admob::RewardBasedVideoAd* still = Video()) {
        still->OnAdRewarded.Remove(rewardId);
        still->OnAdClosed.Remove(closeId);
    }
    // Every closed video counts as shown, also one left before its reward. It comes last because
    // the manager may now switch accounts and dispose this adapter.
    if (OnVideoShown)
        OnVideoShown();
}

void AdsAdmob::CreateNative()
{
    nativeLoader = std::make_unique<admob::AdLoader>(App(), nativeId);
    // The loaded ad is kept until GetNative spends it or a newer one replaces it.
    nativeLoader->OnUnifiedNativeAdLoaded.Add([this](const std::shared_ptr<admob::UnifiedNativeAd>& ad) {
        isLoadingNativeAd = false;
        nativeAd = ad;
        spdlog::info("AdMob native ad loaded");
    });
    nativeLoader->OnAdFailedToLoad.Add([this](const std::string& message) {
        isLoadingNativeAd = false;
        spdlog::info("AdMob native ad failed to load: {}", message);
    });
    PreloadNative();
}

void AdsAdmob::PreloadNative()
{
    if (isLoadingNativeAd || !nativeLoader)
        return;
    isLoadingNativeAd = true;
    nativeLoader->LoadAd(admob::AdRequest{});
}

// Hands the held ad to a view, first waiting for a load if none is held or one is under way.
engine::Routine AdsAdmob::GetNative(NativeAd* view, Action onsuccess, Action onerror)
{
    // The view can be destroyed during the wait, so it is held by handle and looked up again
    // before filling.
    engine::Handle<NativeAd> target = view;
    if (isLoadingNativeAd || !nativeAd) {
        PreloadNative();
        co_await engine::WaitWhile([this] { return isLoadingNativeAd; });
    }
    if (!nativeAd) {
        if (onerror)
            onerror();
        co_return;
    }
    // Success is reported before the view is filled, and also when the view no longer exists.
    if (onsuccess)
        onsuccess();
    if (NativeAd* live = target.Get())
        FillNative(*live);
    // Spent: the next call loads a new one.
    nativeAd.reset();
}

// Every part of the view is optional. An ad without images leaves the main picture as it was; with
// several, the first is used. The views are registered with the ad after they are filled, and a
// refusal is logged without stopping the rest.
void AdsAdmob::FillNative(NativeAd& view)
{
    const engine::Color white{255, 255, 255, 255};
    if (view.main != nullptr && !nativeAd->GetImageTextures().empty()) {
        view.main->SetSprite(nativeAd->GetImageTextures().front());
        view.main->SetColor(white);
    }
    if (view.icon != nullptr) {
        view.icon->SetSprite(nativeAd->GetIconTexture());
        view.icon->SetColor(white);
    }
    if (view.head != nullptr)
        view.head->SetText(nativeAd->GetHeadlineText());
    if (view.body != nullptr)
        view.body->SetText(nativeAd->GetBodyText());
    if (view.install != nullptr)
        view.install->SetText(nativeAd->GetCallToActionText());
    auto registered = [](const char* part, bool ok) {
        spdlog::info("AdMob native ad part {} {}", part, ok ? "registered" : "not registered");
    };
    if (view.icon != nullptr)
        registered("icon", nativeAd->RegisterIconImageGameObject(&view.icon->Object()));
    if (view.head != nullptr)
        registered("head", nativeAd->RegisterHeadlineTextGameObject(&view.head->Object()));
    if (view.body != nullptr)
        registered("body", nativeAd->RegisterBodyTextGameObject(&view.body->Object()));
    if (view.install != nullptr)
        registered("install", nativeAd->RegisterCallToActionGameObject(&view.install->Object()));
    if (view.toucher != nullptr && nativeAd->RegisterImageGameObjects({view.toucher}) == 0)
        spdlog::info("AdMob native ad toucher not registered{}", ": the package refused the view");
}

// Handlers go first, while the shared video object can still be reached. The adapter's own objects
// are destroyed in the package and then released, after which the null checks turn later preload
// and show calls into no-ops.
void AdsAdmob::Dispose()
{
    if (admob::RewardBasedVideoAd* video = Video()) {
        // The video object is shared by every adapter: only this adapter's handlers go.
        video->OnAdLoaded.Remove(videoLoadedId);
        video->OnAdFailedToLoad.Remove(videoFailedId);
        video->OnAdRewarded.Remove(videoRewardedId);
        video->OnAdClosed.Remove(videoClosedId);
    }
    rewardBasedVideo.Reset();
    if (bannerView)
        bannerView->Destroy();
    bannerView.reset();
    if (interstitial)
        interstitial->Destroy();
    interstitial.reset();
    if (nativeLoader)
        nativeLoader->Destroy();
    nativeLoader.reset();
    if (nativeAd)
        nativeAd->Destroy();
    nativeAd.reset();
    // Clearing the flags also ends the waits in ShowVideoSync and GetNative; if they still run,
    // they find no ad and report an error.
    isLoadingBanner = isLoadingInterstitial = isLoadingVideo = isLoadingNativeAd = false;
}

} // namespace Vornhal
